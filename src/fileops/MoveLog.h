// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QLocale;

namespace orphanix {

struct MoveRecord;
struct MoveResults;

// The texts of the move's results log. Every line break is CR LF.
inline constexpr std::string_view kLogLineBreak = "\r\n";

// Every result text is set off from the entry's name by "...".
inline constexpr std::string_view kExcludedResult = "...File Excluded";
inline constexpr std::string_view kSkippedResult = "...Skipped";
inline constexpr std::string_view kCancelledResult = "...Operation cancelled.";
// Follows the moved result of a file whose source the trash refused.
inline constexpr std::string_view kDeletedForGoodNote =
    "  The source could not go to the trash and was deleted after its copy was checked.";

// "Moving selected files to..." and the folder.
std::string HeaderLine(std::string_view folder);
// "Commenced " and the date, then the rule of 50 hyphens.
std::string CommencedLines(std::string_view dateTime);
// "Moving...", the source folder, the entry and its result text. An entry that is
// a full path already (a file of a record folder elsewhere) names its file alone:
// the source folder is not put before it.
std::string EntryLine(std::string_view sourceFolder, std::string_view entry,
                      std::string_view result);
// An empty line, then the files and bytes moved ("Files Moved: 1 - Bytes Moved:  ...").
std::string SummaryLines(std::int64_t filesMoved, std::int64_t bytesMoved, const QLocale& locale);
// "Sources Deleted for Good: " and the count of moved files whose source the trash
// refused; nothing when there were none.
std::string DeletedForGoodLine(std::int64_t filesDeleted, const QLocale& locale);
// The rule, then "Finished " and the date; no line break follows.
std::string FinishedLines(std::string_view dateTime);

// The line under the header of a run whose list was made with the guard off.
inline constexpr std::string_view kGuardOffLine =
    "The guard was off: files of the folder's other sessions were not kept.";

// Result texts of one entry.
std::string MovedResult(std::int64_t size, const QLocale& locale);
std::string ErrorResult(int number, std::string_view message);
std::string NotRemovedResult(int number, std::string_view message);
// "...Used by " and the session, " - Skipped".
std::string GuardedResult(std::string_view session);

// The log written from a run's data: the header and the commenced lines once the
// run has started, a line for each record, and the summary and finished lines once
// it has ended; empty before it started. What the results window shows.
std::string MoveLogText(const MoveResults& results, const QLocale& locale);
// The pieces of that text, for a view that adds to its log as the run goes on.
std::string OpeningLines(const MoveResults& results);
std::string RecordLine(const MoveResults& results, const MoveRecord& record, const QLocale& locale);
std::string ClosingLines(const MoveResults& results, const QLocale& locale);

// The result text that ends an entry's line.
std::string ResultTextOf(const MoveRecord& record, const QLocale& locale);

}  // namespace orphanix
