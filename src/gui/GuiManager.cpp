#include "gui/GuiManager.h"

GuiManager* GuiManager::Instance() {
    static GuiManager instance;
    return &instance;
}
