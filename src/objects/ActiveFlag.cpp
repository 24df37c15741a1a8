#include "objects/ActiveFlag.h"

#include "objects/UpdateManager.h"

void (*ActiveFlag::bodySwitchedOn)(int) = nullptr;

void ActiveFlag::TellBodiesSwitchedOnTo(void (*told)(int bodyAt)) {
    bodySwitchedOn = told;
}

void ActiveFlag::TellList() const {
    UpdateManager::Instance()->SwitchedOn(listedAt);
}

void ActiveFlag::TellPhysics() const {
    if (bodySwitchedOn != nullptr) {
        bodySwitchedOn(bodyAt);
    }
}
