// The editor's program tests that drive the running editor on a copy of the
// sample project, opened on its stage c01-1.
#pragma once

#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "tests/programs/editor/KeepShots.h"
#include "tests/support/SourceDir.h"
#include "tests/support/SpawnProgram.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class SampleStageTest : public testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        cEditConfig config;
        config.m_strLastStage = "data\\stg4\\c01-1.stg4_441";
        ASSERT_TRUE(config.SaveFile(ProjectPath(kPathEditConfig)));
    }
    // The editor run on the window test harness's script, written to
    // `file` first; its exit code, its error output in stderr.txt.
    static int RunEditor(const std::string& script, const std::string& file)
    {
        cTempProject::WriteText(file, script);
        return RunProgram(ZMB_EDITOR_BINARY, {.env = {"ZMB_UI_SCRIPT=" + file}, .strStderr = "stderr.txt"});
    }
    // A picture the script took, copied to the folder ZMB_KEEP_SHOTS names.
    static void Keep(const std::string& shot)
    {
        KeepShot(shot, shot);
    }
    cTempProject m_Prj;
};
