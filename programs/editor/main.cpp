/*
 * Runs EditorMain on the command line and returns its exit code.
 */
#include "editor/app/EditorMain.h"

int main(int argc, char** argv)
{
    return EditorMain(argc, argv);
}
