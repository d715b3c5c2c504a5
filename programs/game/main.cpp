#include "game/core/GameMain.h"
#include "game/scenes/GameScenes.h"

int main(int argc, char** argv)
{
    InstallGameScenes();
    return GameMain(argc > 1 ? argv[1] : "");
}
