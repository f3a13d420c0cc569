// The sample browser window: the tree it builds from real folders, lazy folder scans, previews
// on selection, loading and opening by key and right click, drags and the width.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GuiEvents.h"
#include "editors/SampleListForm.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

void Touch(const std::string& path, size_t bytes = 1, const std::string& text = "x") {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (bytes > text.size()) out << std::string(bytes - text.size(), '\0');
}

std::vector<std::string> Captions(QTreeWidgetItem* parent, QTreeWidget* tree) {
    std::vector<std::string> out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) out.push_back((parent ? parent->child(i) : tree->topLevelItem(i))->text(0).toStdString());
    return out;
}

void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// A browser over a small program folder and one search folder, recording what it asks for.
class SampleListFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Touch(Dir / "Samples/Kick.wav");
        Touch(Dir / "Samples/Kick.px");
        Touch(Dir / "Samples/Snare.wav");
        Touch(Dir / "Samples/Huge.wav", 4194305);
        Touch(Dir / "Samples/Drums/Tom.wav");
        Touch(Dir / "Samples/Drums.nfo", 1, "Name_0=Drum sounds\nTip=Acoustic\n");
        Touch(Dir / "Loops/Demo.qxp");
        Touch(Dir / "Loops/Demo.wav");
        Touch(Dir / "Mine/Clap.xi");
        Hooks.Config = [this] {
            TSampleListConfig c;
            c.SamplesFolder = Dir / "Samples/";
            c.LoopsFolder = Dir / "Loops";
            c.SearchFolders = {{Dir / "Mine/", "My sounds"}};
            c.NoDir = NoDir;
            return c;
        };
        Hooks.Preview = [this](const std::string& f) { Previewed.push_back(f); };
        Hooks.LoadIntoChannel = [this](const std::string& f) { Loaded.push_back(f); };
        Hooks.OpenProject = [this](const std::string& f) { Opened.push_back(f); };
        Hooks.SpaceKey = [this] { ++Spaces; };
        Hooks.WidthChanged = [this](int w) { Widths.push_back(w); };
        Hooks.Hint = [this](const std::string& h) { Hints.push_back(h); };
    }
    void Open() {
        Form = std::make_unique<TSampleListForm>(Hooks, 144);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->Scanning(); }));
    }
    void Expand(const std::string& path) {
        TSampleItem* item = Form->FindItem(path);
        ASSERT_NE(item, nullptr) << path;
        item->setExpanded(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->Scanning(); }));
    }

    TTempDir Dir;
    bool NoDir = false;
    TSampleListHooks Hooks;
    std::unique_ptr<TSampleListForm> Form;
    std::vector<std::string> Previewed, Loaded, Opened, Hints;
    std::vector<int> Widths;
    int Spaces = 0;
};

} // namespace

TEST_F(SampleListFormTest, TreeOfSamplesSearchFoldersAndLoops) {
    Open();
    QTreeWidget* tree = Form->Tree();
    EXPECT_EQ(Captions(nullptr, tree), (std::vector<std::string>{" Drum sounds", " My sounds", " QXP loop files", "Huge",
                                                                 "Kick.px", "Snare"}));
    EXPECT_EQ(Form->FindItem(Dir / "Samples/Drums")->Info.Tip, "Acoustic");
    EXPECT_EQ(Form->FindItem(Dir / "Mine")->Info.Tip, Dir / "Mine/");
    // Folders are read when first expanded; a project folder lists only projects.
    EXPECT_EQ(Form->FindItem(Dir / "Samples/Drums")->childCount(), 0);
    Expand(Dir / "Samples/Drums");
    Key(tree, Qt::Key_Escape);  // with no scan running, Escape stops none to come
    Expand(Dir / "Mine");
    Expand(Dir / "Loops");
    EXPECT_EQ(Captions(Form->FindItem(Dir / "Samples/Drums"), tree), (std::vector<std::string>{"Tom"}));
    EXPECT_EQ(Captions(Form->FindItem(Dir / "Mine"), tree), (std::vector<std::string>{"Clap.xi"}));
    EXPECT_EQ(Captions(Form->FindItem(Dir / "Loops"), tree), (std::vector<std::string>{"Demo.qxp"}));
    EXPECT_EQ(Hints.back(), "Found 1 files");
    // A second expansion reads nothing again.
    Form->FindItem(Dir / "Loops")->setExpanded(false);
    Expand(Dir / "Loops");
    EXPECT_EQ(Form->FindItem(Dir / "Loops")->childCount(), 1);
    bool closed = false;
    Hooks.Closed = [&] { closed = true; };
    Form = std::make_unique<TSampleListForm>(Hooks, 144);
    Form->show();
    Form->close();
    EXPECT_TRUE(closed);
}

TEST_F(SampleListFormTest, NoDirFlattensTheSamplesFolder) {
    NoDir = true;
    Open();
    EXPECT_EQ(Captions(nullptr, Form->Tree()),
              (std::vector<std::string>{" My sounds", " QXP loop files", "Huge", "Kick.px", "Snare", "Tom"}));
    // A rebuild (double-click on the path panel) gives the same tree, not a second copy.
    Form->Rebuild();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->Scanning(); }));
    EXPECT_EQ(Form->Tree()->topLevelItemCount(), 6);
}

TEST_F(SampleListFormTest, SelectionPreviewsDeferred) {
    Open();
    QTreeWidget* tree = Form->Tree();
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Kick.px"));
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Snare.wav"));
    EXPECT_TRUE(Previewed.empty());  // the request waits for the event loop
    QTest::qWait(20);
    EXPECT_EQ(Previewed, (std::vector<std::string>{Dir / "Samples/Snare.wav"}));
    // Files over 4 MiB and folders are not previewed; the right arrow previews again.
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Huge.wav"));
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Drums"));
    QTest::qWait(20);
    EXPECT_EQ(Previewed.size(), 1u);
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Kick.px"));
    Key(tree, Qt::Key_Right);
    QTest::qWait(20);
    EXPECT_EQ(Previewed, (std::vector<std::string>{Dir / "Samples/Snare.wav", Dir / "Samples/Kick.px"}));
}

TEST_F(SampleListFormTest, EnterAndRightClickLoadOrOpen) {
    Open();
    QTreeWidget* tree = Form->Tree();
    tree->setCurrentItem(Form->FindItem(Dir / "Samples/Snare.wav"));
    QTest::qWait(20);
    Previewed.clear();
    Key(tree, Qt::Key_Return);
    EXPECT_EQ(Loaded, (std::vector<std::string>{Dir / "Samples/Snare.wav"}));
    // Right click loads a sample and opens a project; either selects without previewing.
    Expand(Dir / "Loops");
    for (const std::string& file : {Dir / "Samples/Kick.px", Dir / "Loops/Demo.qxp"}) {
        TSampleItem* item = Form->FindItem(file);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        Mouse(tree->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(tree->currentItem(), item) << file;
    }
    QTest::qWait(20);
    EXPECT_EQ(Loaded, (std::vector<std::string>{Dir / "Samples/Snare.wav", Dir / "Samples/Kick.px"}));
    EXPECT_EQ(Opened, (std::vector<std::string>{Dir / "Loops/Demo.qxp"}));
    EXPECT_TRUE(Previewed.empty());
    // Enter on a project or folder loads nothing; Space goes to the main window; letters are swallowed.
    Key(tree, Qt::Key_Return);
    Key(tree, Qt::Key_Space, " ");
    Key(tree, Qt::Key_S, "s");
    EXPECT_EQ(Loaded.size(), 2u);
    EXPECT_EQ(Spaces, 1);
    EXPECT_EQ(tree->currentItem(), Form->FindItem(Dir / "Loops/Demo.qxp"));
}

TEST_F(SampleListFormTest, DragsCarryFileUrls) {
    Open();
    TSampleTree* tree = Form->Tree();
    std::unique_ptr<QMimeData> data(tree->mimeData({Form->FindItem(Dir / "Samples/Kick.px")}));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls()[0].toLocalFile().toStdString(), Dir / "Samples/Kick.px");
    EXPECT_EQ(tree->mimeData({Form->FindItem(Dir / "Samples/Drums")}), nullptr);
}

TEST_F(SampleListFormTest, EdgeWidthAndFolding) {
    Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == 144; }));  // showing unfolds it
    struct TCase {
        int dragged, width, unfolded;
    };
    for (const TCase& c : std::vector<TCase>{{500, 300, 300}, {5, 13, 300}, {200, 200, 200}}) {
        Form->DragEdgeTo(c.dragged);
        EXPECT_EQ(Form->width(), c.width) << c.dragged;
        EXPECT_EQ(Form->UnfoldedWidth(), c.unfolded) << c.dragged;
    }
    EXPECT_EQ(Widths, (std::vector<int>{300, 200}));
    Form->ToggleFold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Folded(); }, 2000));
    Form->ToggleFold();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == 200; }, 2000));
}

TEST_F(SampleListFormTest, StaysAtTheMainWindowsLeftEdge) {
    QWidget main;
    main.setGeometry(400, 100, 500, 300);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    Open();
    Form->Follow(&main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->width() == 144; }));
    main.resize(500, 420);
    main.move(360, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QRect frame = main.frameGeometry(), own = Form->geometry();
        return own.right() + 1 == frame.left() && own.top() == frame.top() && own.height() == frame.height();
    }));
    EXPECT_EQ(Form->width(), 144);
}

// A big folder is filled in slices while the window keeps running: every file arrives, in order,
// and a rebuild while slices are still to come drops them without touching the old nodes.
TEST_F(SampleListFormTest, BigFoldersArriveInSlicesAndSurviveARebuild) {
    constexpr int kFiles = 2500;
    char name[32];
    for (int i = 0; i < kFiles; ++i) {
        std::snprintf(name, sizeof name, "Mine/S%04d.wav", i);
        Touch(Dir / name);
    }
    Open();
    Expand(Dir / "Mine");
    TSampleItem* mine = Form->FindItem(Dir / "Mine");
    ASSERT_TRUE(QTest::qWaitFor([&] { return mine->childCount() == kFiles + 1; }));
    const std::vector<std::string> captions = Captions(mine, Form->Tree());
    EXPECT_TRUE(std::is_sorted(captions.begin(), captions.end()));
    EXPECT_EQ(captions.front(), "Clap.xi");

    // Again, rebuilt as soon as the first slice is in: the end of the scan is hinted just before
    // the first slice goes in, and a call queued then runs before the next slice.
    int inAtRebuild = -1;
    Hooks.Hint = [&](const std::string& h) {
        if (h != "Found 2501 files" || inAtRebuild >= 0) return;
        QTimer::singleShot(0, Form.get(), [&] {
            inAtRebuild = Form->FindItem(Dir / "Mine")->childCount();
            Form->Rebuild();
        });
    };
    Form.reset();
    Open();
    Expand(Dir / "Mine");
    ASSERT_TRUE(QTest::qWaitFor([&] { return inAtRebuild >= 0; }));
    EXPECT_GT(inAtRebuild, 0);
    EXPECT_LT(inAtRebuild, kFiles + 1);
    QTest::qWait(100);  // the slices still queued find the tree rebuilt
    mine = Form->FindItem(Dir / "Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->childCount(), 0);
}
