// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "readers/SessionKind.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace orphanix {

namespace {


constexpr const char* kWindowSection = "WINDOW";
constexpr const char* kSettingsSection = "SETTINGS";
constexpr const char* kPathsSection = "PATHS";
constexpr const char* kExcludedSection = "EXCLUDED";

// Window positions are kept in twips, the unit the stored values have always had.
constexpr double kTwipsPerPixel = 15.0;
// Beyond this a stored position is nonsense (a hand-edited file), not a screen.
constexpr double kMaxPixels = 1'000'000.0;
// A hand-made file with endless File keys must not make the start hang.
constexpr std::size_t kMaxExclusions = 100'000;

constexpr int kFirstFileTab = 1;

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The number's digits for from_chars, which takes a minus sign but no plus sign.
std::string_view NumberText(std::string_view text) {
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// A finite decimal number filling the whole text, in any locale.
std::optional<double> ParseNumber(std::string_view text) {
    text = NumberText(text);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<long long> ParseWhole(std::string_view text) {
    text = NumberText(text);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

int PixelsFromTwips(const std::string& text) {
    const std::optional<double> twips = ParseNumber(text);
    if (!twips) {
        return 0;
    }
    const double pixels = std::round(*twips / kTwipsPerPixel);
    return std::fabs(pixels) > kMaxPixels ? 0 : static_cast<int>(pixels);
}

std::string TwipsText(int pixels) {
    return std::to_string(static_cast<long long>(pixels) * static_cast<long long>(kTwipsPerPixel));
}

// Any non-zero number is true.
bool TruthFromText(const std::string& text) {
    const std::optional<double> value = ParseNumber(text);
    return value && *value != 0.0;
}

std::string TruthText(bool value) {
    return value ? "-1" : "0";
}

bool CheckedFromText(const std::string& text, bool fallback = false) {
    const std::optional<long long> value = ParseWhole(text);
    return value ? *value != 0 : fallback;
}

std::string CheckedText(bool checked) {
    return checked ? "1" : "0";
}

int FileTabFromText(const std::string& text) {
    const std::optional<long long> value = ParseWhole(text);
    const auto tabs = static_cast<long long>(SessionKindRows().size());
    return value && *value >= kFirstFileTab && *value <= tabs &&
                   KindRowForSettingsTab(static_cast<int>(*value)) != nullptr
               ? static_cast<int>(*value)
               : kFirstFileTab;
}

// "File" and the 1-based index with at least five digits: File00001, File123456.
std::string ExclusionKey(std::size_t index) {
    std::string digits = std::to_string(index);
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    }
    return "File" + digits;
}

std::vector<std::string> LoadExclusions(const SettingsStore& store) {
    std::vector<std::string> specs;
    for (std::size_t index = 1; index <= kMaxExclusions; ++index) {
        std::string spec = store.Read(kExcludedSection, ExclusionKey(index), "");
        if (spec.empty()) {
            break;
        }
        specs.push_back(std::move(spec));
    }
    return specs;
}

struct StoredValue {
    const char* section;
    std::string key;
    std::string text;
};

// Every value in the order it is written.
std::vector<StoredValue> ValuesToStore(const StoredSettings& settings) {
    const StartSettings& start = settings.start;
    std::vector<StoredValue> values{
        {kWindowSection, "Top", TwipsText(settings.position.top)},
        {kWindowSection, "Left", TwipsText(settings.position.left)},
        {kSettingsSection, "TrimFolders", TruthText(start.trimFolders)},
        {kSettingsSection, "KeepPKFiles", CheckedText(start.keepPKFiles)},
        {kPathsSection, "LastFolder", start.lastFolder},
        {kPathsSection, "MoveFolder", start.moveFolder},
        {kPathsSection, "CopyFolder", start.copyFolder},
        {kSettingsSection, "CheckAllFiles", TruthText(start.checkAllFiles)},
    };
    // An empty key ends the list when it is read back, so an empty entry is left
    // out rather than cutting off the entries after it.
    std::size_t index = 0;
    for (const std::string& spec : start.excludedSpecs) {
        if (!spec.empty()) {
            values.push_back({kExcludedSection, ExclusionKey(++index), spec});
        }
    }
    values.push_back({kSettingsSection, "StoreInSubFolder", CheckedText(start.storeInSubFolder)});
    values.push_back({kSettingsSection, "ActiveFileTab", std::to_string(start.activeFileTab)});
    values.push_back({kSettingsSection, "KeepOtherSessionFiles", CheckedText(start.guard)});
    return values;
}

}  // namespace

StoredSettings LoadSettings(const SettingsStore& store) {
    StoredSettings settings;
    settings.position.top = PixelsFromTwips(store.Read(kWindowSection, "Top", "0"));
    settings.position.left = PixelsFromTwips(store.Read(kWindowSection, "Left", "0"));

    StartSettings& start = settings.start;
    start.trimFolders = TruthFromText(store.Read(kSettingsSection, "TrimFolders", "0"));
    start.keepPKFiles = CheckedFromText(store.Read(kSettingsSection, "KeepPKFiles", "0"));
    start.lastFolder = store.Read(kPathsSection, "LastFolder", "");
    start.moveFolder = store.Read(kPathsSection, "MoveFolder", "");
    start.copyFolder = store.Read(kPathsSection, "CopyFolder", "");
    start.checkAllFiles = TruthFromText(store.Read(kSettingsSection, "CheckAllFiles", "0"));
    start.excludedSpecs = LoadExclusions(store);
    start.storeInSubFolder = CheckedFromText(store.Read(kSettingsSection, "StoreInSubFolder", "0"));
    start.activeFileTab = FileTabFromText(store.Read(kSettingsSection, "ActiveFileTab", "1"));
    start.guard = CheckedFromText(store.Read(kSettingsSection, "KeepOtherSessionFiles", "1"), true);
    return settings;
}

SettingsSave StoreSettings(SettingsStore& store, const StoredSettings& settings) {
    // Clearing the sections first drops keys a shorter exclusion list no longer
    // uses; a section that is not there yet is no failure.
    for (const char* section :
         {kWindowSection, kSettingsSection, kPathsSection, kExcludedSection}) {
        store.DeleteSection(section);
    }
    for (const StoredValue& value : ValuesToStore(settings)) {
        if (!store.Write(value.section, value.key, value.text)) {
            return SettingsSave::Failed;
        }
    }
    // A store that keeps writes until it syncs (an INI file) fails only now.
    if (!store.Flush()) {
        return SettingsSave::Failed;
    }
    return store.KeptUnreadableFile().empty() ? SettingsSave::Saved : SettingsSave::SavedAfresh;
}

}  // namespace orphanix
