// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NameForms.h"

#include <QString>
#include <algorithm>

#include "common/PathText.h"
#include "common/TextCase.h"
#include "common/TextDecoding.h"

namespace orphanix {

namespace {

// Works out the other spellings under which a file name may be found, as ordered lists without
// repeats. Normalized converts between Unicode forms through QString, and both public form
// functions differ in the form they ask for. LooseFormsOfReference collects composed and trimmed
// spellings, and DiskFormsOfReference appends the decomposed ones to that list. Insertion order is
// the order of preference, so moving an AddForm call changes which spelling comes first.
std::string Normalized(std::string_view text, QString::NormalizationForm form) {
    // Decoding invalid UTF-8 would put replacement characters in place of the bad bytes, and the
    // name could not be turned back into its own bytes.
    if (IsAscii(text) || !IsValidUtf8(text)) {
        return std::string(text);
    }
    const QString normal =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).normalized(form);
    return normal.toStdString();
}

bool EndsInDotOrSpace(std::string_view text) {
    return !text.empty() && (text.back() == '.' || text.back() == ' ');
}

// A linear search is enough, as a list gets five forms at most.
void AddForm(std::vector<std::string>& forms, std::string_view original, std::string form) {
    if (form != original && std::find(forms.begin(), forms.end(), form) == forms.end()) {
        forms.push_back(std::move(form));
    }
}

}  // namespace

std::string ComposedForm(std::string_view text) {
    return Normalized(text, QString::NormalizationForm_C);
}

std::string DecomposedForm(std::string_view text) {
    return Normalized(text, QString::NormalizationForm_D);
}

std::string_view WithoutTrailingDotsAndSpaces(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && (path[end - 1] == '.' || path[end - 1] == ' ')) {
        --end;
    }
    // "a/b. ." is cut to "a/b", but in "a/.." the cut would stop at the separator and lose the
    // element, so the path comes back whole.
    if (end == path.size() || end == 0 || IsSeparator(path[end - 1])) {
        return path;
    }
    return path.substr(0, end);
}

std::vector<std::string> LooseFormsOfReference(std::string_view reference) {
    std::vector<std::string> forms;
    const bool ascii = IsAscii(reference);
    if (ascii && !EndsInDotOrSpace(reference)) {
        return forms;
    }
    const std::string_view trimmed = WithoutTrailingDotsAndSpaces(reference);
    AddForm(forms, reference, ComposedForm(reference));
    AddForm(forms, reference, std::string(trimmed));
    AddForm(forms, reference, ComposedForm(trimmed));
    return forms;
}

std::vector<std::string> DiskFormsOfReference(std::string_view path) {
    std::vector<std::string> forms = LooseFormsOfReference(path);
    if (!IsAscii(path)) {
        AddForm(forms, path, DecomposedForm(path));
        AddForm(forms, path, DecomposedForm(WithoutTrailingDotsAndSpaces(path)));
    }
    return forms;
}

}  // namespace orphanix
