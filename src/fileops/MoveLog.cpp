// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveLog.h"

#include <QLocale>

#include "common/ListTip.h"
#include "common/NumberPicture.h"
#include "fileops/MoveRun.h"

namespace orphanix {

namespace {

// Builds the text of a move's results log from the data in MoveResults and keeps no state between
// calls. MoveLogText joins three pieces in order: OpeningLines, one RecordLine for each record,
// and ClosingLines. Because it adds nothing of its own between them, a view that appends the same
// pieces as the run goes on ends up with the same text. ResultTextOf turns a record's outcome into
// the words that end its line, and EntryLine puts the name in front.
constexpr std::string_view kCountPicture = "###,###,###,###,##0";
constexpr std::string_view kMegabytesPicture = "###,##0.00";
const std::string kRule(50, '-');

// The parts are views, some of them over temporaries such as the result of std::to_string. Those
// live until the caller's full expression ends, and by then their characters have been copied into
// the returned string.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text += part;
    }
    return text;
}

}  // namespace

std::string HeaderLine(std::string_view folder) {
    return Joined({"Moving selected files to...", folder, kLogLineBreak});
}

std::string CommencedLines(std::string_view dateTime) {
    return Joined({"Commenced ", dateTime, kLogLineBreak, kRule, kLogLineBreak});
}

std::string EntryLine(std::string_view sourceFolder, std::string_view entry,
                      std::string_view result) {
    if (IsFullPathEntry(entry)) {
        return Joined({"Moving...", entry, result, kLogLineBreak});
    }
    // The folder and the entry are joined with nothing between them, so sourceFolder must already
    // end in a separator: "C:\songs\" and "take.wav" give "Moving...C:\songs\take.wav".
    return Joined({"Moving...", sourceFolder, entry, result, kLogLineBreak});
}

std::string SummaryLines(std::int64_t filesMoved, std::int64_t bytesMoved, const QLocale& locale) {
    const std::string files = FormatPicture(filesMoved, kCountPicture, locale);
    const std::string bytes = FormatPicture(bytesMoved, kCountPicture, locale);
    // A megabyte here is 1024 * 1024 bytes, so 1572864 bytes are 1.5. The cast to double comes
    // before the division, which would otherwise drop the fraction.
    const std::string megabytes =
        FormatPicture(static_cast<double>(bytesMoved) / 1048576.0, kMegabytesPicture, locale);
    // The text before this ends in a line break of its own, so the leading one here leaves the
    // empty line.
    return Joined({kLogLineBreak, "Files Moved: ", files, " - Bytes Moved:  ", bytes, " (",
                   megabytes, "Mb)", kLogLineBreak});
}

std::string DeletedForGoodLine(std::int64_t filesDeleted, const QLocale& locale) {
    // An empty string lets ClosingLines add this piece without a test; with no such files the
    // finished lines follow the summary directly.
    if (filesDeleted == 0) {
        return {};
    }
    return Joined({"Sources Deleted for Good: ", FormatPicture(filesDeleted, kCountPicture, locale),
                   kLogLineBreak});
}

std::string FinishedLines(std::string_view dateTime) {
    return Joined({kRule, kLogLineBreak, "Finished ", dateTime});
}

std::string MovedResult(std::int64_t size, const QLocale& locale) {
    return Joined({"...OK - ", FormatPicture(size, kCountPicture, locale), " bytes moved."});
}

std::string ErrorResult(int number, std::string_view message) {
    return Joined({"...Error ", std::to_string(number), " (", message, ")"});
}

std::string NotRemovedResult(int number, std::string_view message) {
    return Joined({"...File copied.  Cannot remove source file.  Error ", std::to_string(number),
                   " (", message, ")"});
}

std::string GuardedResult(std::string_view session) {
    return Joined({"...Used by ", session, " - Skipped"});
}

// Failed leaves the switch and shares the error text below it with a value that no case names. A
// new outcome needs its own case here, or it is logged as an error with whatever number and text
// the record holds.
std::string ResultTextOf(const MoveRecord& record, const QLocale& locale) {
    switch (record.outcome) {
        case MoveOutcome::MovedSourceTrashed:
            return MovedResult(record.bytes, locale);
        case MoveOutcome::MovedSourceDeleted:
            return MovedResult(record.bytes, locale) + std::string(kDeletedForGoodNote);
        case MoveOutcome::Excluded:
            return std::string(kExcludedResult);
        case MoveOutcome::Skipped:
            // A file that would have been replaced but could not go to the trash.
            if (!record.errorText.empty()) {
                // Gives "...Skipped.  " and the reason; a record without an error text gets the
                // bare "...Skipped".
                return Joined({kSkippedResult, ".  ", record.errorText});
            }
            return std::string(kSkippedResult);
        case MoveOutcome::Cancelled:
            return std::string(kCancelledResult);
        case MoveOutcome::CopiedNotRemoved:
            return NotRemovedResult(record.errorNumber, record.errorText);
        case MoveOutcome::Guarded:
            return GuardedResult(record.guardedBy);
        case MoveOutcome::Failed:
            break;
    }
    return ErrorResult(record.errorNumber, record.errorText);
}

std::string OpeningLines(const MoveResults& results) {
    std::string lines = HeaderLine(results.destinationFolder);
    if (results.guardOff) {
        lines += kGuardOffLine;
        lines += kLogLineBreak;
    }
    return lines + CommencedLines(results.commenced);
}

std::string RecordLine(const MoveResults& results, const MoveRecord& record,
                       const QLocale& locale) {
    return EntryLine(results.sourceFolder, record.text, ResultTextOf(record, locale));
}

std::string ClosingLines(const MoveResults& results, const QLocale& locale) {
    return SummaryLines(results.filesMoved, results.bytesMoved, locale) +
           DeletedForGoodLine(results.filesDeleted, locale) + FinishedLines(results.finished);
}

std::string MoveLogText(const MoveResults& results, const QLocale& locale) {
    if (!results.started) {
        return {};
    }
    std::string log = OpeningLines(results);
    for (const MoveRecord& record : results.records) {
        log += RecordLine(results, record, locale);
    }
    // While the run is still going the log stops after the last record's line break, so the
    // closing lines can be added later without changing what is already there.
    if (results.ended) {
        log += ClosingLines(results, locale);
    }
    return log;
}

}  // namespace orphanix
