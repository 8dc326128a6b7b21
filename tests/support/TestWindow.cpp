#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include "scan/SessionKinds.h"

namespace orphanix::test {

namespace {

std::vector<std::string> Texts(const CheckList& list) {
    std::vector<std::string> texts;
    for (const auto& entry : list.Entries()) {
        texts.push_back(entry.text);
    }
    return texts;
}

}  // namespace

TestWindow::TestWindow(const std::string& folder, StartSettings settings)
    : window({fileSystem, dialogs, shell, yield, picker, measure,
              [this] { ++exclusionEditorShown; }, {}, QLocale(QLocale::English)}) {
    settings.lastFolder = folder;
    window.Form_Load(settings);
}

void TestWindow::SelectKind(SessionKind kind) {
    State().FileTypeTab.SelectKey(std::string(RowForKind(kind).key));
    window.Kinds().FileTypeTab_Click();
}

void TestWindow::Click(const std::string& fileName) {
    EXPECT_TRUE(window.ClickSessionFile(fileName)) << fileName << " is not in the session list";
}

void TestWindow::CheckScanAll(bool checked) {
    State().ScanAll.value = checked ? 1 : 0;
    window.Kinds().ScanAll_Click();
}

void TestWindow::CheckTrimFolders(bool checked) {
    State().IgnoreFoldersCheck.value = checked ? 1 : 0;
    window.Selection().IgnoreFoldersCheck_Click();
}

void TestWindow::CheckKeepPeaks(bool checked) {
    State().KeepPKCheck.value = checked ? 1 : 0;
    window.Selection().KeepPKCheck_Click();
}

void TestWindow::CheckSubFolder(bool checked) {
    State().SubFolderCheck.value = checked ? 1 : 0;
    window.SubFolder().SubFolderCheck_Click();
}

void TestWindow::ChooseMediaType(int index) {
    State().FileTypesCombo.listIndex = index;
    window.Kinds().FileTypesCombo_Click();
}

std::vector<std::string> TestWindow::UsedTexts() {
    return Texts(State().UsedFiles);
}

std::vector<bool> TestWindow::UsedChecks() {
    std::vector<bool> checks;
    for (const auto& entry : State().UsedFiles.Entries()) {
        checks.push_back(entry.checked);
    }
    return checks;
}

std::vector<std::string> TestWindow::UnusedTexts() {
    return Texts(State().UnusedFiles);
}

}  // namespace orphanix::test
