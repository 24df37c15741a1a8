/*
 * Carries a flag's switching to the update list directly, and to the physics pass and the drawing
 * through function pointers shared by every flag.
 */
#include "objects/ActiveFlag.h"

#include "objects/UpdateManager.h"

void (*ActiveFlag::bodySwitchedOn)(int) = nullptr;
void (*ActiveFlag::bodySwitchedOff)(int) = nullptr;
void (*ActiveFlag::drawnSwitchedOn)(int) = nullptr;

void ActiveFlag::TellBodiesSwitchedOnTo(void (*told)(int bodyAt)) {
    bodySwitchedOn = told;
}

void ActiveFlag::TellBodiesSwitchedOffTo(void (*told)(int bodyAt)) {
    bodySwitchedOff = told;
}

void ActiveFlag::TellDrawnSwitchedOnTo(void (*told)(int drawnAt)) {
    drawnSwitchedOn = told;
}

void ActiveFlag::TellList() const {
    // Runs before the flag itself changes, so the list would still read it as off here.
    UpdateManager::Instance()->SwitchedOn(listedAt);
}

void ActiveFlag::TellPhysics(void (*told)(int bodyAt)) const {
    if (told != nullptr) {
        told(bodyAt);
    }
}

void ActiveFlag::TellDrawing() const {
    if (drawnSwitchedOn != nullptr) {
        drawnSwitchedOn(drawnAt);
    }
}
