#include "editor/app/EditorMain.h"

#include "common/BgmPlayer.h"
#include "common/Dlg.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "common/TimeBase.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "data/StageServices.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/CtrlList.h"
#include "data/WndPlacement.h"
#include "editor/app/AppFrame.h"
#include "editor/app/AppIdle.h"
#include "editor/app/EditorState.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/TestPlay.h"
#include "platform/qt/QtPlatform.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/NoticeChannel.h"
#include "platform/system/TermSignal.h"
#include "platform/system/Text.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

const char* const EditorFolders[] = {"e_data", "e_bmp", nullptr};
const char* const ProjectFolders[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4", "data",
    "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4", "bmp", "bmp\\back",
    "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave",
    "bgm", nullptr};

namespace {

constexpr const char* kFrameClass = "Zembrintokal4";
constexpr const char* kFrameTitle = "ゼンブリントカル4";
constexpr const char* kProjectLoadFailed =
    "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";

// Why the last InitEditor failed, when it knows better than its last box.
std::string g_strStartProblem;

// Each folder alone, in order; one that exists already is fine.
void MakeFolders(const char* const* folders)
{
    for (; *folders; ++folders) {
        auto host = ResolveStoredPath(*folders);
        std::error_code ec;
        if (host)
            std::filesystem::create_directory(*host, ec);
    }
}

void PointRecordContextAtGlobals()
{
    cRecordContext& ctx = RecordContext();
    ctx.lpDatabase = &Database;
    ctx.Common = CommonPalette.Entries();
    ctx.Stage = Stage.PaletteEntries();
}

bool DesktopIsGameFullScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().width() == 640 && screen->geometry().height() == 480;
}

// The main loop's parts around QApplication::exec: the idle pass after the
// messages of each wake-up (never inside a modal dialog's loop), the 60 Hz
// timer while a sample animates, the test-play notices and SIGTERM.
class cEditorLoop {
public:
    void Start()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { m_bPending = true; });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { OnAboutToBlock(); });
        // Test hook: every idle pass is a report-log line.
        const char* idleLog = std::getenv("ZMB_IDLE_LOG");
        m_bLogPasses = idleLog && *idleLog && *idleLog != '0';
        // While a sample animates the pacer alone runs the passes, each when
        // its frame of 60 per second is due; the timer sleeps until then.
        m_Pacer.setTimerType(Qt::PreciseTimer);
        m_Pacer.setSingleShot(true);
        QObject::connect(&m_Pacer, &QTimer::timeout, [this] {
            if (CheckFrameTime(60))
                RunPass();
            if (m_bPacing)
                m_Pacer.start(int(FrameTimeLeftMs()));
        });
        if (m_Notices.Listen(kFrameClass)) {
            m_pNoticeWatch = std::make_unique<QSocketNotifier>(m_Notices.Fd(), QSocketNotifier::Read);
            QObject::connect(m_pNoticeWatch.get(), &QSocketNotifier::activated, [this] {
                for (const sNotice& n : m_Notices.Poll(0))
                    DeliverTestPlayNotice(n);
            });
        } else {
            ReportLog("テストプレイの通知を受け取れません (%s)", NoticeSocketPath(kFrameClass).c_str());
        }
        // The game started for a test play is checked a few times a second
        // until it has ended; notices it sent before it ended come first.
        m_GameWatch.setInterval(100);
        QObject::connect(&m_GameWatch, &QTimer::timeout, [this] {
            GameLaunch.Check();
            if (!GameLaunch.IsWatching())
                m_GameWatch.stop();
        });
        GameLaunch.m_OnStarted = [this] { m_GameWatch.start(); };
        GameLaunch.m_OnEnded = [this] {
            if (m_Notices.IsListening())
                for (const sNotice& n : m_Notices.Poll(0))
                    DeliverTestPlayNotice(n);
        };
        int fd = SysTermSignalFd();
        if (fd >= 0) {
            m_pTermWatch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(m_pTermWatch.get(), &QSocketNotifier::activated, [] {
                if (SysTakeTermSignal())
                    SysRequestClose();
            });
        }
    }

    void Stop()
    {
        m_pTermWatch.reset();
        SysReleaseTermSignal();
        GameLaunch.m_OnStarted = nullptr;
        GameLaunch.m_OnEnded = nullptr;
        m_GameWatch.stop();
        m_pNoticeWatch.reset();
        m_Notices.Close();
        m_bPacing = false;
        m_Pacer.stop();
    }

private:
    // One pass after the messages of a wake-up, then the loop sleeps until
    // the next message; while the pacer runs, it alone runs passes.
    void OnAboutToBlock()
    {
        if (!m_bPending || m_bPacing || QThread::currentThread()->loopLevel() != 1)
            return;
        m_bPending = false;
        RunPass();
    }

    void RunPass()
    {
        if (!g_bAppActive) {
            SetPacing(false);
            return;
        }
        if (m_bLogPasses)
            ReportLog("Idle pass");
        AppIdle.Idle();
        SetPacing(g_bAppActive && AppIdle.NeedsPacing());
    }

    void SetPacing(bool on)
    {
        if (on == m_bPacing)
            return;
        m_bPacing = on;
        if (on)
            m_Pacer.start(int(FrameTimeLeftMs()));
        else
            m_Pacer.stop();
    }

    bool m_bPending = true;
    bool m_bPacing = false;
    bool m_bLogPasses = false;
    QTimer m_Pacer;
    QTimer m_GameWatch;
    cNoticeReceiver m_Notices;
    std::unique_ptr<QSocketNotifier> m_pNoticeWatch;
    std::unique_ptr<QSocketNotifier> m_pTermWatch;
};

// The frame's WM_CLOSE for a close request. The frame ends the editor's own
// modal dialogs before it closes; a loop of the window system that is none
// of them (a message box, a file dialog, a popup menu) is waited for, so
// that no window goes while a handler of it waits in such a loop.
void DeliverClose()
{
    if (cDlg::ModalStack().empty() && QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(50, qApp, [] { DeliverClose(); });
        return;
    }
    if (cNativeWnd::IsLiveWnd(g_hMainWnd))
        SendMessage(g_hMainWnd, WM_CLOSE, 0, 0);
}

// The double-start box goes to the error stream as well: no report log
// exists for this run.
int RefuseSecondStart()
{
    std::fprintf(stderr, "MessageBox [二重起動] 既に起動しています\n");
    SysMessageBox("既に起動しています", "二重起動", MB_OK);
    return 0;
}

} // namespace

int StoreCurrentDir(std::string& out)
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    out = ec ? std::string() : Utf8ToCp932(cwd.string());
    return int(out.size());
}

int ReadKeyValueInt(const std::string& path, int* out)
{
    constexpr size_t kBuffer = 2048;
    auto host = ToHostPath(path);
    FILE* fp = host ? std::fopen(host->c_str(), "rb") : nullptr;
    if (!fp)
        return 0;
    int c;
    size_t keyLength = 0;
    while ((c = std::fgetc(fp)) != EOF && c != '=')
        if (c != ' ' && c != '\t' && keyLength < kBuffer - 1)
            ++keyLength;
    std::string value;
    if (c == '=') {
        while ((c = std::fgetc(fp)) == ' ' || c == '\t') {
        }
        while (c != EOF && c != ' ' && c != '\t' && c != '/' && c != '\n' && c != '\0' && value.size() < kBuffer - 1) {
            value += char(c);
            c = std::fgetc(fp);
        }
    }
    std::fclose(fp);
    if (out)
        *out = std::atoi(value.c_str());
    return 1;
}

bool InitEditor()
{
    g_strStartProblem.clear();
    SetDataVersion(441, 0);
    InitScrollStates();
    StoreCurrentDir(CurrentDir);
    // A folder that is no project is left as it was found: this check
    // comes before the first file or folder the start-up makes.
    g_strStartProblem = CheckProjectFolder();
    if (!g_strStartProblem.empty()) {
        ErrorBox(kProjectLoadFailed);
        return false;
    }
    // Before this process writes anything: what a killed save left behind.
    if (int stale = RemoveStaleTempFiles(ProjectFolder()))
        ReportLog("書き込みの途中で残った一時ファイルを %d 個削除しました", stale);
    if (!CreateDefaultData()) {
        g_strStartProblem = "「data」フォルダがありません (デフォルトデータは作成されませんでした)";
        return false;
    }
    MakeFolders(EditorFolders);
    MakeFolders(ProjectFolders);
    BGMINITDATA bgm;
    bgm.nPlayers = 1;
    bgm.strOggPath = "bgm\\Free.ogg";
    bgm.strMidiPath = "bgm\\Free.mid";
    bgm.nEntries = 1;
    BgmPlayer.Init(bgm);
    InitMCISound(SoundPreview);
    if (!OpenMCISound(SoundPreview, "waveaudio", {"wave\\free.wav"}))
        return false;
    if (!LoadEditConfig())
        ECLogF("EditConfig.Load 失敗");
    SetBarHeights(EditConfig.m_nToolBarHeight, EditConfig.m_nStatusBarHeight);
    PointRecordContextAtGlobals();
    if (!LoadProject()) {
        g_strStartProblem = LastErrorBoxText();
        ErrorBox(kProjectLoadFailed);
        EditConfig.m_strLastStage.clear();
        EditConfig.SaveFile(ProjectPath(kPathEditConfig));
        return false;
    }
    OpenLastStage(EditConfig.m_strLastStage);
    // The frame is never shown: the stage editor window is what the user
    // sees of the program.
    AppFrame.SetLayout({.nClientW = 1, .nClientH = 1, .nMinW = 1, .nMinH = 1, .nMaxW = 1, .nMaxH = 1});
    AppFrame.Init(0, nullptr, &WndManager);
    if (!AppFrame.Create(kFrameTitle)) {
        WndManager.ReportOutOfMemory();
        return false;
    }
    g_hMainWnd = AppFrame.m_hWnd;
    // What the first position change of a new window tells the frame.
    SendMessage(g_hMainWnd, WM_ACTIVATEAPP, 1, 0);
    g_lpStageEditWnd = AppFrame.CreateStageEditWnd();
    g_lpStageEditWnd->CreatePaletteWindows();
    if (cNativeWnd::IsLiveWnd(g_lpStageEditWnd->m_hWnd))
        SysWnd().SetFocus(g_lpStageEditWnd->m_hWnd);
    g_bEditorStarted = true;
    return true;
}

void UnInitEditor()
{
    if (g_bEditorStarted) {
        // One write with everything the going windows stored, when that
        // changed anything.
        EditConfig.m_strLastStage = StageDoc.m_strPath;
        SaveSettingsAtExit(eSettingsFile::EditConfig);
    }
    SaveSettingsAtExit(eSettingsFile::GValInfo);
    ReleaseMCISound(SoundPreview);
    BgmPlayer.Release();
    cHook::UnhookKeyboard();
}

int EditorMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers are written and read the same whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Only the frame's destruction ends the editor, not its last window.
    app.setQuitOnLastWindowClosed(false);
    UpdateNowTime();
    cDlg::SetAutoScrollIds(1008, 1009);
    InstallQtPlatform(&WndManager);
    // The lock comes before the log: a second start must not replace the
    // running editor's report log.
    cInstanceLock lock;
    if (!lock.Acquire("エディター"))
        return RefuseSecondStart();
    if (!StartProgramLogs("Report_Editor.txt", "EC_Editor.txt"))
        return 1;
    // Test hook: the free memory taken as this many bytes, so that pictures
    // of the memory estimate repeat on any machine.
    if (const char* bytes = std::getenv("ZMB_FREE_MEMORY"))
        cStageDoc::SetFreeMemoryForTests(std::strtoull(bytes, nullptr, 10));
    SetWndScreenSizeProvider([] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? cScreenSize{s->geometry().width(), s->geometry().height()} : cScreenSize{};
    });
    RegisterStageEditTemplate();
    RegisterCommonDialogTemplates();
    RegisterListCommandResources();
    AppIdle.m_IsGameFullScreen = DesktopIsGameFullScreen;
    SetQuitHandler([](int code) { QCoreApplication::exit(code); });
    // Close requests from anywhere (checked containers, out of memory, a
    // failed dispatch, SIGTERM) become the frame's WM_CLOSE on this thread.
    SysSetCloseHandler([] { QMetaObject::invokeMethod(qApp, [] { DeliverClose(); }, Qt::QueuedConnection); });
    int code = 0;
    if (InitEditor()) {
        cEditorLoop loop;
        loop.Start();
        code = app.exec();
        loop.Stop();
        // The loop may also end without the frame (the test harness's
        // quit): the frame goes now, as at the end of a close.
        if (cNativeWnd::IsLiveWnd(g_hMainWnd))
            g_hMainWnd->Destroy();
        UnInitEditor();
    } else {
        std::string problem = g_strStartProblem.empty() ? LastErrorBoxText() : g_strStartProblem;
        ReportStartFailure(problem.empty() ? "エディターの初期化に失敗しました" : problem);
        code = 1;
        if (cNativeWnd::IsLiveWnd(g_hMainWnd))
            g_hMainWnd->Destroy();
    }
    SysSetCloseHandler(nullptr);
    SetQuitHandler(nullptr);
    SetWndScreenSizeProvider(nullptr);
    AppFrame.DeleteStageEditWnd();
    lock.Release();
    return code;
}
