#include <chrono>
#include <thread>

#include "support/DebugCapture.hpp"
#include "support/QuickSleep.hpp"
#include "support/SourceFixture.hpp"

namespace ElementTest {

namespace {

class Transitions : public SourceFixture {};

constexpr gint64 kSecond = 1000000000;
/// All that the element posts of itself.
const Texts kOwnMessages = {"error", "buffering", "warning", "duration"};

/// What the action prints to standard output.
std::string Printed(const std::function<void()>& aAction) {
    static std::string sPrinted;
    sPrinted.clear();
    const GPrintFunc lUsual = g_set_print_handler([](const gchar* aText) { sPrinted += aText; });
    aAction();
    g_set_print_handler(lUsual);
    return sPrinted;
}

}  // namespace

TEST_F(Transitions, GoUpAndDownWithTheServer) {
    Serve({FakeServer::H264(), FakeServer::AAC()});
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_READY));
    EXPECT_EQ(Texts(), mServer.TakeCalls());
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll("vire://host/clip"));
    EXPECT_EQ(Texts{"Play rtsp://host/clip 0.000000"}, mServer.TakeCalls());
    EXPECT_EQ((Texts{"src0", "src1", "no-more-pads"}), mElement.PadSignals());
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PAUSED));
    EXPECT_EQ(Texts{"Pause"}, mServer.TakeCalls());
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_READY));
    EXPECT_EQ(Texts(), mServer.TakeCalls());
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_NULL));
    EXPECT_EQ(Texts{"Close"}, mServer.TakeCalls());
    EXPECT_EQ(nullptr, mElement.Get()->srcpads);
    EXPECT_EQ(Texts(), mElement.TakeMessages());
    EXPECT_EQ(1U, mServer.PlayersMade());
}

TEST_F(Transitions, WithoutLocationPausedIsRefused) {
    const DebugCapture lLog("virertsp_source");
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, mElement.Set(GST_STATE_PAUSED));
    EXPECT_EQ(GST_STATE_READY, mElement.State());
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_DEBUG, "Ready -> Paused"));
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_WARNING, "No location"));
    EXPECT_EQ(Texts(), mServer.TakeCalls());
    EXPECT_EQ(Texts(), mElement.TakeMessages(kOwnMessages));
}

TEST_F(Transitions, AStartThatWaitsForMediaEndsWithTheNetwork) {
    mServer.Describe({FakeServer::H264()});
    mServer.Range(0, 60);
    mServer.On("Produce", [this] { mElement.SetNetwork(false); });
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
    EXPECT_EQ(Texts{"Play rtsp://host/clip 0.000000"}, mServer.TakeCalls());
}

class TransitionsSlow : public SourceFixture {};

TEST_F(TransitionsSlow, AStartEndsThoughNothingThatComesMakesAPacket) {
    mServer.Describe({FakeServer::H264()});
    mServer.Range(0, 60);
    const DebugCapture lLog("virertsp_source");
    const QuickSleep lQuick;
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_WARNING, "No packet among all that the server sends; going on without"));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_TRUE(mElement.AwaitMessage("buffering 0"));
}

TEST_F(TransitionsSlow, MediaThatGatherForLongAreWaitedFor) {
    mServer.Describe({FakeServer::H264()});
    mServer.Range(0, 60);
    mElement.SetText("rtp-buffer-size", "40");
    const DebugCapture lLog("virertsp_source");
    // One look at the network in 2 ms.
    constexpr int kLooksIn33Seconds = 33 * 500;
    int lLooks = 0;
    mServer.On("TakeIn", [this, &lLooks] {
        if (kLooksIn33Seconds == ++lLooks) { mServer.Push(0, 0, "gathered"); }
    });
    const QuickSleep lQuick;
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
    EXPECT_EQ(0U, lLog.Count(GST_LEVEL_WARNING, "No packet among all that the server sends; going on without"));
    EXPECT_LE(kLooksIn33Seconds, lLooks);
    mServer.Clear("TakeIn");
}

TEST_F(Transitions, ALocationWithoutSchemeIsNone) {
    mElement.SetText("location", "rtsp://before/clip");
    mElement.SetText("location", "host/clip");
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, mElement.Set(GST_STATE_PAUSED));
    EXPECT_EQ(Texts(), mServer.TakeCalls());
}

TEST_F(Transitions, WithoutNetworkNothingGoesUp) {
    ServeH264();
    mElement.SetNetwork(false);
    const DebugCapture lLog("virertsp_source");
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, Preroll("rtsp://me:secret@host/clip"));
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_WARNING, "Not allowed when network is not available"));
    EXPECT_EQ(Texts(), mElement.TakeMessages(kOwnMessages));
    mElement.SetNetwork(true);
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, mElement.Set(GST_STATE_PAUSED));
    mElement.SetNetwork(false);
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ(GST_STATE_PAUSED, mElement.State());
    EXPECT_EQ(2U, lLog.Count(GST_LEVEL_WARNING, "Not allowed when network is not available"));
    EXPECT_EQ(Texts{"duration"}, mElement.TakeMessages(kOwnMessages)) << "of the start";
    mServer.TakeCalls();
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_NULL));
    EXPECT_EQ(Texts(), mServer.TakeCalls());
}

TEST_F(Transitions, WithoutTracksPausedIsRefused) {
    Serve({});
    const DebugCapture lLog("virertsp_source");
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, Preroll());
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_ERROR, "No tracks"));
    EXPECT_EQ(Texts{"warning rtsp://host/clip has no track that can be played: H.264, MPEG-4 video and MPEG-4 audio "
                    "(LATM) can."},
              mElement.TakeMessages(kOwnMessages));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_NULL));
    EXPECT_EQ((Texts{"Play rtsp://host/clip 0.000000", "Close"}), mServer.TakeCalls());
}

TEST_F(Transitions, ARefusalForWantOfTracksLeavesThePadsAlone) {
    ServeH264();
    ASSERT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
    ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_READY));
    mServer.Describe({});
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, mElement.Set(GST_STATE_PAUSED));
    EXPECT_EQ((Texts{"src0", "no-more-pads"}), mElement.PadSignals());
}

TEST_F(Transitions, AFailureOfTheLibraryIsToldAndRefusesPaused) {
    ServeH264();
    mServer.On("Play", Throws<Player::RTSPErr>(0x404, "DESCRIBE failed: 404 Not Found"));
    const DebugCapture lLog("virertsp_source");
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, Preroll("rtsp://me:secret@host/clip"));
    EXPECT_EQ((Texts{"error 1115140",
                     "warning Playing rtsp://host/clip failed: the server has no such presentation "
                     "(404); check the path."}),
              mElement.TakeMessages());
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_ERROR,
                             "Exception. Code: 1115140, Category: 17, Error: 1028, Message: DESCRIBE failed: 404 Not "
                             "Found\r\n"));
    mServer.Clear("Play");
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, mElement.Set(GST_STATE_PAUSED));
}

TEST_F(Transitions, OtherExceptionsRefusePausedAsWell) {
    ServeH264();
    for (const std::function<void()>& lThrow : {std::function<void()>([] { throw std::runtime_error("out of luck"); }),
                                                std::function<void()>([] { throw "a text"; })}) {
        mServer.On("Play", lThrow);
        EXPECT_EQ(GST_STATE_CHANGE_FAILURE, Preroll());
        EXPECT_EQ(1U, mElement.TakeMessages().size());
    }
}

TEST_F(Transitions, TellTheRangeAndTheDuration) {
    Serve({FakeServer::H264()}, 5);
    const DebugCapture lLog("virertsp_source");
    Preroll();
    EXPECT_EQ(1U,
              lLog.Count(GST_LEVEL_DEBUG, "StreamStartTime: 0, StreamEndTime: 5000000000, StreamDuration: 5000000000"));
    EXPECT_EQ(Texts{"duration"}, mElement.TakeMessages({"duration"}));
    GstPad* const lPad = gst_element_get_static_pad(mElement.Get(), "src0");
    gint64 lDuration = 0;
    EXPECT_TRUE(QueryDuration(lPad, lDuration));
    EXPECT_EQ(5 * kSecond, lDuration);
    gst_object_unref(lPad);
}

TEST_F(Transitions, ALivePresentationHasDurationMinusOne) {
    ServeH264(0);
    const DebugCapture lLog("virertsp_source");
    Preroll();
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_DEBUG, "StreamStartTime: 0, StreamEndTime: -1, StreamDuration: -1"));
    EXPECT_EQ(Texts{"duration"}, mElement.TakeMessages({"duration"}));
}

TEST_F(Transitions, ATrackThatNoStreamPlaysLeavesTheOthersAlone) {
    Serve({{{"Format", "AMR"}}, FakeServer::H264()});
    mServer.Push(1, 0, "x");
    const DebugCapture lLog("virertsp_source");
    ASSERT_TRUE(mElement.Play());
    EXPECT_EQ((Texts{"src1", "no-more-pads"}), mElement.PadSignals());
    EXPECT_EQ(1U, lLog.Count(GST_LEVEL_ERROR, "Track 0: 7630: Failed to play: no valid media session"));
    EXPECT_LE(1U, lLog.Count(GST_LEVEL_DEBUG, "Could not find stream"));
    EXPECT_TRUE(mElement.Sink(1)->Await("buffer"));
    EXPECT_EQ(Texts(), mElement.TakeMessages());
    // What comes for it does not pile up.
    for (int lPacket = 0; lPacket < 100; ++lPacket) {
        mServer.Push(0, lPacket, "unplayed");
    }
    EXPECT_TRUE(Eventually([this] { return 0 == mServer.Queued(0); }));
    // It counts when all have ended.
    mServer.End(0, "Timeout");
    mServer.End(1, "Timeout");
    EXPECT_TRUE(mElement.AwaitMessage("error 33043"));
}

TEST_F(Transitions, WithoutAnyPlayableTrackPausedIsRefusedAndNullCloses) {
    Serve({{{"Format", "AMR"}}, {{"MediaType", "video"}}});
    EXPECT_EQ(GST_STATE_CHANGE_FAILURE, Preroll());
    EXPECT_EQ(1U, mElement.TakeMessages({"warning"}).size());
    EXPECT_EQ(Texts(), mElement.PadSignals());
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_NULL));
    EXPECT_EQ((Texts{"Play rtsp://host/clip 0.000000", "Close"}), mServer.TakeCalls());
}

TEST_F(Transitions, PausedWaitsForTheFirstPacketOfAnyTrack) {
    mServer.Describe({FakeServer::H264(), FakeServer::AAC()});
    std::thread lLater([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        mServer.Push(1, 0, "x");
    });
    const auto lStart = std::chrono::steady_clock::now();
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
    EXPECT_GE(std::chrono::steady_clock::now() - lStart, std::chrono::milliseconds(290));
    lLater.join();
}

TEST_F(Transitions, PausedWaitsNoLongerWhenAllTracksHaveEnded) {
    mServer.Describe({FakeServer::H264(), FakeServer::AAC()});
    mServer.End(0, "Timeout");
    mServer.End(1, "Bye");
    EXPECT_EQ(GST_STATE_CHANGE_NO_PREROLL, Preroll());
}

TEST_F(Transitions, PausingRemembersTheEarliestTrackAndPlayingResumes) {
    Serve({FakeServer::H264(), FakeServer::AAC()});
    mServer.Push(0, 12 * kSecond, "x");
    mServer.Push(1, 7500 * kSecond / 1000, "y");
    ASSERT_TRUE(mElement.Play());
    ASSERT_TRUE(mElement.Sink(0)->Await("buffer", 2));
    ASSERT_TRUE(mElement.Sink(1)->Await("buffer"));
    mServer.TakeCalls();
    EXPECT_EQ("Pausing, will resume at 7.500000\n", Printed([this] { mElement.Set(GST_STATE_PAUSED); }));
    EXPECT_EQ(Texts{"Pause"}, mServer.TakeCalls());
    mElement.Sink(0)->Clear();
    mServer.Push(0, 13 * kSecond, "z");
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ(Texts{"Resume"}, mServer.TakeCalls());
    ASSERT_TRUE(mElement.Sink(0)->Await("buffer"));
    EXPECT_EQ("flush-stop segment buffer", mElement.Sink(0)->Kinds());
}

TEST_F(Transitions, TheResumePositionIsWhatWasTakenOutNotWhatHasArrived) {
    ServeH264();
    mServer.Latest(0, 20 * kSecond);
    mServer.Push(0, 4 * kSecond, "x");
    ASSERT_TRUE(mElement.Play());
    ASSERT_TRUE(mElement.Sink(0)->Await("buffer", 2));
    EXPECT_EQ("Pausing, will resume at 4.000000\n", Printed([this] { mElement.Set(GST_STATE_PAUSED); }));
}

TEST_F(Transitions, ALivePresentationIsPlayedAgainNotResumed) {
    ServeH264(0);
    StartPlaying();
    EXPECT_EQ("", Printed([this] { mElement.Set(GST_STATE_PAUSED); }));
    EXPECT_EQ(Texts{"Pause"}, mServer.TakeCalls());
    mServer.Push(0, kSecond, "x");
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ(Texts{"Play rtsp://host/clip 0.000000"}, mServer.TakeCalls());
    EXPECT_TRUE(mElement.Sink(0)->Await("buffer"));
}

TEST_F(Transitions, PadsFlushWhilePaused) {
    Serve({FakeServer::H264(), FakeServer::AAC()});
    ASSERT_TRUE(mElement.Play());
    mElement.Set(GST_STATE_PAUSED);
    for (const unsigned lTrack : {0U, 1U}) {
        EXPECT_EQ(1U, mElement.Sink(lTrack)->Count("flush-start"));
        EXPECT_EQ(0U, mElement.Sink(lTrack)->Count("flush-stop"));
    }
    mServer.Push(0, kSecond, "x");
    mElement.Set(GST_STATE_PLAYING);
    for (const unsigned lTrack : {0U, 1U}) {
        EXPECT_EQ(1U, mElement.Sink(lTrack)->Count("flush-stop"));
    }
}

TEST_F(Transitions, APacketThatIsTakenDuringAPauseIsDropped) {
    ServeH264();
    StartPlaying();
    mServer.Block("Produce");
    ASSERT_TRUE(mServer.AwaitBlocked());
    std::thread lPause([this] { mElement.Set(GST_STATE_PAUSED); });
    ASSERT_TRUE(mElement.Sink(0)->Await("flush-start"));
    mServer.Push(0, kSecond, "stale");
    mServer.Release();
    lPause.join();
    mServer.Push(0, 2 * kSecond, "after");
    mElement.Set(GST_STATE_PLAYING);
    ASSERT_TRUE(mElement.Sink(0)->Await("buffer"));
    EXPECT_EQ("flush-start flush-stop segment buffer", mElement.Sink(0)->Kinds());
    EXPECT_EQ("after", mElement.Sink(0)->Buffers()[0].mBytes);
}

TEST_F(Transitions, ARefusedPauseCountsAsPaused) {
    ServeH264();
    StartPlaying();
    mServer.On("Pause", Throws<Player::RTSPErr>(0x455, "PAUSE failed"));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PAUSED));
    EXPECT_EQ((Texts{"error 1115221", "warning Pausing rtsp://host/clip failed: the server answered 455."}),
              mElement.TakeMessages());
    EXPECT_EQ(Texts{"Pause"}, mServer.TakeCalls());
    mServer.Push(0, kSecond, "x");
    mElement.Sink(0)->Clear();
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ(Texts{"Resume"}, mServer.TakeCalls());
    EXPECT_TRUE(mElement.Sink(0)->Await("buffer"));
    EXPECT_EQ("flush-stop segment buffer", mElement.Sink(0)->Kinds());
}

TEST_F(Transitions, AFailedResumeIsToldAndLeavesNothingFlushing) {
    ServeH264();
    StartPlaying();
    mElement.Set(GST_STATE_PAUSED);
    mServer.On("Resume", Throws<Player::RTSPErr>(18, "Clip has ended"));
    mElement.Sink(0)->Clear();
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
    EXPECT_EQ("error 1114130", mElement.TakeMessages().at(0));
    EXPECT_EQ(1U, mElement.Sink(0)->Count("flush-stop"));
    // The tasks run, and a new channel is played.
    mServer.Push(0, kSecond, "x");
    EXPECT_TRUE(mElement.Sink(0)->Await("buffer"));
    mServer.TakeCalls();
    PushOn("Play", kSecond, "y");
    mElement.SetText("location", "rtsp://host/other");
    EXPECT_EQ(Texts{"Play rtsp://host/other 0.000000"}, mServer.TakeCalls());
    EXPECT_TRUE(mElement.Sink(0)->Await("buffer", 2));
}

TEST_F(Transitions, AFailedCloseIsToldAndReachesNull) {
    ServeH264();
    ASSERT_TRUE(mElement.Play());
    mServer.On("Close", Throws<Player::NetworkErr>(38, "gone"));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_NULL));
    EXPECT_EQ(nullptr, mElement.Get()->srcpads);
    EXPECT_EQ((Texts{"error 196646",
                     "warning Closing rtsp://host/clip failed: the server could not be reached or does "
                     "not answer; check the address and the network."}),
              mElement.TakeMessages());
}

TEST(TransitionsWithoutSession, NullIsReached) {
    // The real library: there is no session to close.
    ElementUnderTest lElement;
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, lElement.Set(GST_STATE_READY));
    EXPECT_EQ(GST_STATE_CHANGE_SUCCESS, lElement.Set(GST_STATE_NULL));
    EXPECT_EQ(Texts{"error 65537"}, lElement.TakeMessages());
}

TEST_F(Transitions, ThroughReadyTheSameTracksPlayOn) {
    ServeH264();
    StartPlaying();
    const Texts lBefore = mElement.PadSignals();
    for (int lRound = 0; lRound < 3; ++lRound) {
        ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_READY));
        mServer.TakeCalls();
        mServer.Push(0, kSecond, "again");
        ASSERT_EQ(GST_STATE_CHANGE_NO_PREROLL, mElement.Set(GST_STATE_PAUSED));
        ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_PLAYING));
        EXPECT_EQ(Texts{"Play rtsp://host/clip 0.000000"}, mServer.TakeCalls());
        ASSERT_TRUE(mElement.Sink(0)->Await("buffer"));
        const std::string lKinds = mElement.Sink(0)->Kinds();
        EXPECT_EQ("segment buffer", lKinds.substr(lKinds.size() - 14)) << lKinds;
        mElement.Sink(0)->Clear();
    }
    if (kPadsSurviveReady) { EXPECT_EQ(lBefore, mElement.PadSignals()); }
}

TEST_F(Transitions, ThroughReadyOtherCapsGetAnotherPad) {
    ServeH264();
    StartPlaying();
    ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, mElement.Set(GST_STATE_READY));
    Serve({FakeServer::MP4V()});
    ASSERT_TRUE(mElement.Play());
    EXPECT_EQ((Texts{"src0", "no-more-pads", "-src0", "src0", "no-more-pads"}), mElement.PadSignals());
    EXPECT_TRUE(mElement.Sink(0)->Await("buffer"));
}

TEST_F(Transitions, PropertiesReachTheSession) {
    const struct {
        const char* mProperty;
        const char* mKey;
    } lSettings[] = {
        {"use-proxy", "RTSP:UseProxy"},
        {"proxy-authorization", "RTSP:SendProxyAuth"},
        {"network-type", "RTSP:SendNetworkType"},
        {"referrer", "RTSP:SendReferrer"},
        {"use-local-ip", "RTSP:UseLocalIP"},
        {"use-udp-ports-from", "RTSP:UseUDPPortsFrom"},
        {"use-udp-ports-to", "RTSP:UseUDPPortsTo"},
        {"rtp-buffer-size", "RTSP:TargetRTPBuffer"},
        {"timeout-rtsp-after", "RTSP:TimeoutAfter"},
        {"timeout-rtp-after", "RTSP:TimeoutRTPAfter"},
    };
    for (const auto& lSetting : lSettings) {
        EXPECT_EQ("(none)", mServer.Setting(lSetting.mKey));
        mElement.SetText(lSetting.mProperty, "as given ");
        EXPECT_EQ("as given ", mServer.Setting(lSetting.mKey));
        mElement.SetText(lSetting.mProperty, nullptr);
        EXPECT_EQ("", mServer.Setting(lSetting.mKey));
    }
    mElement.SetProfile("profile");
    EXPECT_EQ("profile", mServer.Setting("RTSP:SendWAPProfile"));
    // Spelled in another way than the session reads them.
    EXPECT_EQ("(none)", mServer.Setting("RTSP:TimeOutAfter"));
    EXPECT_EQ("(none)", mServer.Setting("RTSP:TimeOutRTPAfter"));
}

TEST_F(Transitions, ASettingThatIsRefusedIsTold) {
    mServer.On("Configure", Throws<Player::SystemErr>(22, "no such thing"));
    mElement.SetText("use-proxy", "a:b");
    EXPECT_EQ("error 65558", mElement.TakeMessages().at(0));
    EXPECT_EQ("a:b", mElement.Text("use-proxy"));
}

TEST_F(Transitions, NothingOfTheLibraryGoesToStandardError) {
    const DebugCapture lLog("virertsp_player");
    testing::internal::CaptureStderr();
    Player::Report("Player/src/x.cpp", 7, Player::Severity::Trace, "%d", 0);
    Player::Report("Player/src/x.cpp", 7, Player::Severity::Debug, "%d", 1);
    Player::Report("Player/src/x.cpp", 7, Player::Severity::Info, "%d", 2);
    Player::Report("Player/src/x.cpp", 7, Player::Severity::Warning, "%d", 3);
    Player::Report("Player/src/x.cpp", 7, Player::Severity::Error, "%d", 4);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ((Texts{"TRACE 0", "DEBUG 1", "INFO 2", "WARN 3", "ERROR 4"}), lLog.All());
}

}  // namespace ElementTest
