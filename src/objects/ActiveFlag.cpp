#include "objects/ActiveFlag.h"

#include "objects/UpdateManager.h"

void ActiveFlag::TellList() const {
    UpdateManager::Instance()->SwitchedOn(listedAt);
}
