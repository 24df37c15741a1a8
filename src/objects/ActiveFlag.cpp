#include "objects/ActiveFlag.h"

#include "objects/UpdateManager.h"

void (*ActiveFlag::bodySwitchedOn)(int) = nullptr;
void (*ActiveFlag::drawnSwitchedOn)(int) = nullptr;

void ActiveFlag::TellBodiesSwitchedOnTo(void (*told)(int bodyAt)) {
    bodySwitchedOn = told;
}

void ActiveFlag::TellDrawnSwitchedOnTo(void (*told)(int drawnAt)) {
    drawnSwitchedOn = told;
}

void ActiveFlag::TellList() const {
    UpdateManager::Instance()->SwitchedOn(listedAt);
}

void ActiveFlag::TellPhysics() const {
    if (bodySwitchedOn != nullptr) {
        bodySwitchedOn(bodyAt);
    }
}

void ActiveFlag::TellDrawing() const {
    if (drawnSwitchedOn != nullptr) {
        drawnSwitchedOn(drawnAt);
    }
}
