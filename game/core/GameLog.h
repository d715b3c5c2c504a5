// The game player's own logging calls and the display report.
#pragma once

// Writes the text to the report log (and the error-check log), then shows it
// in an error box. 0, and no box, when the report log cannot be written.
int ReportLogECBox(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Writes the text to the error-check log (while that is on) and asks the
// game window to close, in every case.
void ECLogFClose(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// One report-log line for a value of a stage or table that names nothing in
// what it indexes (what: the record and its member, as the author knows
// them); the caller then skips the reference. Each pair of what and value
// is logged once per run, so a reference met every frame is one line.
void ReportBadIndex(const char* what, long long value);

// Forgets which pairs were logged (for tests).
void ResetBadIndexReports();

// Appends the display report to the report log: the mode, the depth and, in
// DirectDraw mode, the memory and refresh-rate lines. 0 when the report log
// cannot be written.
int ReportDisplay();

// The refresh rate the display report states (Hz); set by the start-up
// from the display the window is on, 60 when unknown.
void SetReportedRefreshRate(unsigned hz);
