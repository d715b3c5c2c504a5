#include "game/core/GameMain.h"
#include "game/scenes/GameScenes.h"

// The program's string table, by which the editor knows the game program
// without running it: a note owned by "Zembrintokal" of type 1 (the block
// of strings 0 to 15), sixteen counted UTF-16LE strings, of which only
// string 1, "GAME", is not empty.
asm(R"(
    .pushsection .note.zembrintokal, "a", %note
    .balign 4
    .long 13, 40, 1
    .asciz "Zembrintokal"
    .balign 4
    .short 0
    .short 4, 'G', 'A', 'M', 'E'
    .fill 14, 2, 0
    .balign 4
    .popsection
)");

int main(int argc, char** argv)
{
    InstallGameScenes();
    return GameMain(argc > 1 ? argv[1] : "");
}
