// The settings files the editor writes back without being asked, on scratch
// copies of the sample project: a file of a newer version or with a broken
// version field is kept as NAME.damaged when it is read, an unchanged record
// leaves its file as it was, and a changed one is written in this version.
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/SettingsFiles.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SettingsFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        SysSetMessageBoxAnswers("");
        SetDataVersion(441, 0);
        RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
    }
    void TearDown() override
    {
        for (eSettingsFile f : {eSettingsFile::PrjOption, eSettingsFile::EditConfig, eSettingsFile::GValInfo})
            ForgetSettings(f);
        EditConfig.Init();
        PrjOption.Init();
        GValInfo.clear();
        RecordContext() = {};
    }
    // The file with its version field set to `version` and a part only that
    // version knows after it.
    static std::vector<unsigned char> Rewrite(const char* file, int32_t version)
    {
        std::vector<unsigned char> bytes = cTempProject::ReadBytes(file);
        std::memcpy(bytes.data(), &version, 4);
        for (char c : std::string("NEWER-PART"))
            bytes.push_back(static_cast<unsigned char>(c));
        cTempProject::WriteBytes(file, bytes);
        return bytes;
    }
    // Reads the three files as the start-up does.
    void Start()
    {
        LoadEditConfig();
        ASSERT_TRUE(LoadProject()) << m_Prj.ReadLog();
    }
    static void Exit()
    {
        for (eSettingsFile f : {eSettingsFile::PrjOption, eSettingsFile::EditConfig, eSettingsFile::GValInfo})
            SaveSettingsAtExit(f);
    }
    cTempProject m_Prj;
};

struct sFile {
    const char* szName;
    const char* szFile;
    void (*change)(); // a change the user makes in the editor
};

const sFile kFiles[] = {
    {"project options", "data/PrjOption.dat", [] { PrjOption.m_nOldStageFile = 2; }},
    {"editor configuration", "e_data/EditConfig.dat", [] { EditConfig.m_nLineColorOut = 77; }},
    {"common variable names", "data/GValInfo.dat", [] { GValInfo[5].m_strName = "renamed"; }},
};

TEST_F(SettingsFilesTest, ANewerOrBrokenVersionIsKeptAndAnUnchangedFileIsNotWritten)
{
    const struct {
        const char* szName;
        int32_t nVersion;
    } versions[] = {{"a newer version", 500}, {"a version field of nothing", -7}, {"a huge version", 0x7FFFFFFF}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.szName);
        std::vector<std::vector<unsigned char>> stored;
        for (const sFile& f : kFiles)
            stored.push_back(Rewrite(f.szFile, v.nVersion));
        Start();
        Exit();
        for (size_t i = 0; i < std::size(kFiles); ++i) {
            SCOPED_TRACE(kFiles[i].szName);
            const std::string file = kFiles[i].szFile;
            EXPECT_EQ(cTempProject::ReadBytes(file), stored[i]) << "nothing changed: the file stays whole";
            EXPECT_EQ(cTempProject::ReadBytes(file + ".damaged"), stored[i]) << "and a copy is kept";
            fs::copy_file(fs::path(TestSourceDir()) / "sample" / file, file, fs::copy_options::overwrite_existing);
            fs::remove(file + ".damaged");
        }
    }
}

TEST_F(SettingsFilesTest, AChangedSettingIsWrittenInThisVersionWithTheNewerFileKept)
{
    for (const sFile& f : kFiles) {
        SCOPED_TRACE(f.szName);
        const std::vector<unsigned char> newer = Rewrite(f.szFile, 500);
        Start();
        f.change();
        Exit();
        const std::vector<unsigned char> written = cTempProject::ReadBytes(f.szFile);
        ASSERT_GE(written.size(), 4u);
        int32_t version = 0;
        std::memcpy(&version, written.data(), 4);
        EXPECT_EQ(version, kDataVersion);
        EXPECT_EQ(cTempProject::ReadBytes(std::string(f.szFile) + ".damaged"), newer);
        fs::copy_file(fs::path(TestSourceDir()) / "sample" / f.szFile, f.szFile, fs::copy_options::overwrite_existing);
        fs::remove(std::string(f.szFile) + ".damaged");
    }
}

TEST_F(SettingsFilesTest, AFileOfThisVersionIsWrittenOnlyWhenItChanged)
{
    Start();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const sFile& f : kFiles)
        fs::last_write_time(f.szFile, old);
    Exit();
    for (const sFile& f : kFiles) {
        SCOPED_TRACE(f.szName);
        EXPECT_EQ(fs::last_write_time(f.szFile), old) << "not written";
        EXPECT_FALSE(fs::exists(std::string(f.szFile) + ".damaged"));
    }
    // A write during the session is what the file holds: going back to what
    // was read is a change again.
    const int32_t before = PrjOption.m_nOldStageFile;
    PrjOption.m_nOldStageFile = 2;
    ASSERT_TRUE(SaveSettingsIfChanged(eSettingsFile::PrjOption));
    PrjOption.m_nOldStageFile = before;
    Exit();
    cEdPrjOption back;
    ASSERT_TRUE(back.LoadFile(kFiles[0].szFile));
    EXPECT_EQ(back.m_nOldStageFile, before);
}

} // namespace
