#include "objects/ActiveFlag.h"

#include "objects/UpdateManager.h"
#include "physics/PhysicsManager.h"

void ActiveFlag::TellList() const {
    UpdateManager::Instance()->SwitchedOn(listedAt);
}

void ActiveFlag::TellPhysics() const {
    PhysicsManager::Instance()->SwitchedOn(bodyAt);
}
