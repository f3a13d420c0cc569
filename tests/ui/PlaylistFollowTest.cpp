// The playlist window follows the position that is heard, on the private JACK server: the play
// arrow moves with playback and never runs ahead of the sequencer, which mixes ahead of the ear.
#include <QAction>
#include <QTest>
#include <filesystem>

#include "GuiFixture.h"
#include "editors/PLForm.h"
#include "engine/Sequencer.h"
#include "song/MixerLock.h"

namespace pulsaro::test {

TEST_F(GuiFixture, ThePlaylistArrowFollowsTheHeardPosition) {
    const std::string song = (std::filesystem::path(ProgramFolder()) / "Loops" / "Tutorial" / "3 Playlist.qxp").string();
    ASSERT_TRUE(Window->OpenProject(song, false));
    ASSERT_TRUE(Window->Song.PlaylistMode);
    Window->Mixer.Settings.Device = "JACK: system";
    ASSERT_EQ(Window->Mixer.OpenAudio(), "");
    ASSERT_TRUE(Window->Mixer.IsOpen());
    Window->PlaylistItem()->trigger();
    TPLForm* form = Window->PlaylistWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    Window->StartPlayback();
    std::vector<int> arrows;
    for (int i = 0; i < 60; ++i) {  // three seconds: a bar and a half of the song
        QTest::qWait(50);
        int bar = 0;
        {
            TMixerGuard lock(MixerLock());
            bar = Window->Engine.Sequencer().SongPosition;
        }
        const TPlayMark mark = form->PlayMark();
        arrows.push_back(mark.ArrowX);
        EXPECT_LE(mark.Bar, bar) << "at " << i * 50 << " ms";
    }
    Window->StopPlayback();
    Window->Mixer.CloseAudio();
    // The arrow went forward, never back, and into the second bar.
    EXPECT_TRUE(std::is_sorted(arrows.begin(), arrows.end()));
    EXPECT_GE(form->PlayMark().Bar, 1);
    EXPECT_GT(arrows.back(), arrows.front());
}

} // namespace pulsaro::test
