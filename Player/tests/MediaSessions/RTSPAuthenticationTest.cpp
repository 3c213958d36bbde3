// Name and password: what is sent when a server or a proxy asks who the client is, and what is never shown.

#include <atomic>
#include <thread>

#include "Crypto/Crypto.hpp"
#include "MediaSessions/SessionFixture.hpp"

namespace Player::MediaSessions {
namespace {

const std::string kBasic = "C: Authorization: Basic bWU6c2VjcmV0\n";
const std::string kDigest =
    "C: Authorization: Digest username=\"me\", realm=\"cam\", nonce=\"{*}\", uri=\"{*}\", response=\"{*}\"\n";

/// A refusal with these headers.
std::string Refusal(unsigned aCSeq, const std::string& aHeaders, const char* aStatus = "401 Unauthorized") {
    return std::string("S: RTSP/1.0 ") + aStatus + "\nS: CSeq: " + std::to_string(aCSeq) + "\n" + aHeaders + "S:\n";
}

/// A request with that answer, and whatever lines follow.
std::string Request(const std::string& aMethod, const std::string& aPath, unsigned aCSeq, const std::string& aAnswer) {
    return "C: " + aMethod + " rtsp://127.0.0.1:{port}/" + aPath + " RTSP/1.0\nC: CSeq: " + std::to_string(aCSeq) +
           "\nC: User-Agent: {*}\n" + aAnswer + "C...\n";
}

const std::string kDescribe = "> DESCRIBE clip 1 | Supported: {*} | Accept: {*}\n";

/// The rest of a start of one track, each request with an answer.
std::string Rest(const std::string& aAnswer, unsigned aCSeq = 2) {
    return Request("DESCRIBE", "clip", aCSeq, aAnswer) + "< 200 " + std::to_string(aCSeq) + " | SDP clip/ video\n" +
           Request("SETUP", "clip/video", aCSeq + 1, aAnswer) + "< 200 " + std::to_string(aCSeq + 1) +
           " | Session: 5 | TCP 0\n" + Request("PLAY", "clip", aCSeq + 2, aAnswer) + "< 200 " +
           std::to_string(aCSeq + 2) + " | RTP-Info: url=r/video\n";
}

class RTSPAuthenticationTest : public SessionTest {
protected:
    void SetUp() override {
        if (!Crypto::IsAvailable()) { GTEST_SKIP() << "built without GnuTLS"; }
        Interleave();
    }

    void SetUser(const char* aName, const char* aPassword) {
        mPlayer.SetConfigParam("RTSP:UserName", aName);
        mPlayer.SetConfigParam("RTSP:Password", aPassword);
    }
    void ExpectNothingShown(const std::string& aSecret) {
        for (const auto& lEntry : mReports.All()) {
            EXPECT_EQ(std::string::npos, lEntry.second.find(aSecret)) << lEntry.second;
        }
    }
};

TEST_F(RTSPAuthenticationTest, BasicGoesWithEveryRequestOnceAskedFor) {
    for (const char* lProfile : {"classic", "modern"}) {
        Serve(kDescribe + Refusal(1, "S: WWW-Authenticate: Basic realm=\"cam\"\n") +
              (std::string("classic") == lProfile ? Rest(kBasic) : std::string()) +
              (std::string("modern") == lProfile
                   ? Request("DESCRIBE", "clip", 2, kBasic) + "< 200 2 | SDP clip/ video\n" +
                         Request("SETUP", "clip/video", 3, kBasic) + "< 200 3 | Session: 5 | TCP 0\n" +
                         Request("PLAY", "clip/", 4, kBasic) + "< 200 4\n"
                   : std::string()));
        MediaPlayer lPlayer;
        lPlayer.SetConfigParam("RTSP:UseInterleavedRTP", "1");
        lPlayer.SetConfigParam("RTSP:Profile", lProfile);
        lPlayer.SetConfigParam("RTSP:UserName", "me");
        lPlayer.SetConfigParam("RTSP:Password", "secret");
        lPlayer.Play(URL(), Time(0));
        EXPECT_EQ("", mServer->Failure());
        EXPECT_EQ(0U, mReports.Count(Severity::Error, "Got RTSP response: 401 Unauthorized")) << "it was answered";
        ExpectNothingShown("secret");
        ExpectNothingShown("bWU6");
    }
}

TEST_F(RTSPAuthenticationTest, DigestIsPreferred) {
    Serve(kDescribe +
          Refusal(
              1, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\nS: WWW-Authenticate: Basic realm=\"cam\"\n") +
          Rest(kDigest));
    SetUser("me", "secret");
    Play();
    ExpectNothingShown("secret");
}

TEST_F(RTSPAuthenticationTest, AServerMayCloseTheConnectionWithItsQuestion) {
    const std::string lQuestion = "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\n";
    Serve(kDescribe + Refusal(1, "S: Connection: close\n" + lQuestion) + "CLOSE\nACCEPT\n" + Rest(kDigest));
    SetUser("me", "secret");
    Play();
}

/// Answers no challenge before the server has closed the connection.
class WaitingPlayer : public MediaPlayer {
public:
    explicit WaitingPlayer(TestSupport::ScriptedServer& aServer) : mServer(aServer) {}
    void ResponseReceived(UInt, const std::string&, const std::string&) override {
        EXPECT_TRUE(mServer.Await("closed"));
    }

private:
    TestSupport::ScriptedServer& mServer;
};

TEST_F(RTSPAuthenticationTest, AServerMayCloseTheConnectionWithoutAWord) {
    Serve(kDescribe + Refusal(1, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\n") +
          "CLOSE\nNOTIFY closed\nACCEPT\n" + Rest(kDigest));
    WaitingPlayer lPlayer(*mServer);
    lPlayer.SetConfigParam("RTSP:UseInterleavedRTP", "1");
    lPlayer.SetConfigParam("RTSP:UserName", "me");
    lPlayer.SetConfigParam("RTSP:Password", "secret");
    lPlayer.Play(URL(), Time(0));
}

TEST_F(RTSPAuthenticationTest, AConnectionThatEndsOnTheAnswerIsReplacedOnce) {
    // The client answered before it could know that the server was about to close.
    const std::string lStart = kDescribe + Refusal(1, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\n") +
                               Request("DESCRIBE", "clip", 2, kDigest);
    for (const char* lEnd : {"CLOSE\n", "RESET\n"}) {
        Serve(lStart + lEnd + "ACCEPT\n" + Rest(kDigest));
        MediaPlayer lPlayer;
        lPlayer.SetConfigParam("RTSP:UseInterleavedRTP", "1");
        lPlayer.SetConfigParam("RTSP:UserName", "me");
        lPlayer.SetConfigParam("RTSP:Password", "secret");
        EXPECT_NO_THROW(lPlayer.Play(URL(), Time(0))) << lEnd;
        EXPECT_EQ("", mServer->Failure()) << lEnd;
    }
    SetUser("me", "secret");
    Serve(lStart + "CLOSE\nACCEPT\n" + Request("DESCRIBE", "clip", 2, kDigest) + "CLOSE\n");
    ExpectThrows<RTSPErr>(0, "RTSP::DoDescribe(): DESCRIBE failed: 000 Unknown", [this] { Play(); });
    EXPECT_EQ(1U, mReports.Count(Severity::Error, "Got RTSP response: 000 Unknown"));
}

TEST_F(RTSPAuthenticationTest, AConnectionThatEndsOnAFirstRequestIsNotReplaced) {
    Serve(kDescribe + "CLOSE\n");
    SetUser("me", "secret");
    ExpectThrows<RTSPErr>(0, "RTSP::DoDescribe(): DESCRIBE failed: 000 Unknown", [this] { Play(); });
}

TEST_F(RTSPAuthenticationTest, ANonceMayGrowOldOnTheWay) {
    Serve(kDescribe + Refusal(1, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"1\"\n") +
          Request("DESCRIBE", "clip", 2, kDigest) + "< 200 2 | SDP clip/ video\n" +
          Request("SETUP", "clip/video", 3, kDigest) +
          Refusal(3, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"2\", stale=true\n") +
          Request("SETUP", "clip/video", 4, kDigest) + "< 200 4 | Session: 5 | TCP 0\n" +
          Request("PLAY", "clip", 5, kDigest) + "< 200 5 | RTP-Info: url=r/video\n");
    SetUser("me", "secret");
    Play();
}

TEST_F(RTSPAuthenticationTest, AWrongPasswordIsTriedOnce) {
    const std::string lQuestion = "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"n\"\n";
    Serve(kDescribe + Refusal(1, lQuestion) + Request("DESCRIBE", "clip", 2, kDigest) + Refusal(2, lQuestion));
    SetUser("me", "secret");
    ExpectThrows<RTSPErr>(0x401, "RTSP::DoDescribe(): DESCRIBE failed: 401 Unauthorized", [this] { Play(); });
    EXPECT_EQ(1U, mReports.Count(Severity::Error, "Got RTSP response: 401 Unauthorized"));
    ExpectNothingShown("secret");
}

TEST_F(RTSPAuthenticationTest, QuestionsWithoutEndComeToOne) {
    std::string lScript = kDescribe;
    for (unsigned lCSeq = 1; lCSeq <= 3; ++lCSeq) {
        if (lCSeq > 1) { lScript += Request("DESCRIBE", "clip", lCSeq, kDigest); }
        lScript += Refusal(
            lCSeq, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"" + std::to_string(lCSeq) + "\", stale=true\n");
    }
    Serve(lScript);
    SetUser("me", "secret");
    ExpectThrows<RTSPErr>(0x401, "RTSP::DoDescribe(): DESCRIBE failed: 401 Unauthorized", [this] { Play(); });
}

TEST_F(RTSPAuthenticationTest, WithoutANameOrAChallengeThereIsNoAnswer) {
    Serve(kDescribe + Refusal(1, "S: WWW-Authenticate: Basic realm=\"cam\"\n"));
    ExpectThrows<RTSPErr>(0x401, "RTSP::DoDescribe(): DESCRIBE failed: 401 Unauthorized", [this] { Play(); });
    EXPECT_EQ("", mServer->Failure());
    SetUser("me", "secret");
    for (const std::string& lHeaders :
         {std::string(), std::string("S: WWW-Authenticate: Negotiate\n"),
          "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"" + std::string(1 << 20, 'n') + "\"\n"}) {
        Serve(kDescribe + Refusal(1, lHeaders));
        MediaPlayer lPlayer;
        lPlayer.SetConfigParam("RTSP:UserName", "me");
        EXPECT_THROW(lPlayer.Play(URL(), Time(0)), RTSPErr);
        EXPECT_EQ("", mServer->Failure());
    }
}

TEST_F(RTSPAuthenticationTest, NameAndPasswordMayStandInTheURL) {
    Serve(kDescribe + Refusal(1, "S: WWW-Authenticate: Basic realm=\"cam\"\n") +
          Request("DESCRIBE", "clip", 2, "C: Authorization: Basic bWU6c0BjcmV0\n") + "< 404 2\n");
    mPlayer.SetConfigParam("RTSP:Profile", "modern");
    SetUser("other", "unused");
    const std::string lURL = "rtsp://me:s%40cret@127.0.0.1:" + std::to_string(mServer->Port()) + "/clip";
    EXPECT_THROW(mPlayer.Play(lURL, Time(0)), RTSPErr);
    ExpectNothingShown("s%40cret");
    ExpectNothingShown("s@cret");
}

TEST_F(RTSPAuthenticationTest, ClassicFindsNoHostBehindAnAtSign) {
    EXPECT_THROW(mPlayer.Play("rtsp://me:secret@127.0.0.1:1/clip", Time(0)), NetworkErr);
    EXPECT_EQ(1U, mReports.Count(Severity::Error, "Failed to connect to RTSP server: 127.0.0.1:1, Via proxy: None"));
    ExpectNothingShown("secret");
}

TEST_F(RTSPAuthenticationTest, AProxyMayAsk) {
    Serve(R"(
        C: DESCRIBE rtsp://elsewhere/clip RTSP/1.0
        C...
        S: RTSP/1.0 407 Proxy Authentication Required
        S: CSeq: 1
        S: Proxy-Authenticate: Basic realm="proxy"
        S:
        C: DESCRIBE rtsp://elsewhere/clip RTSP/1.0
        C: CSeq: 2
        C: User-Agent: {*}
        C: Proxy-Authorization: Basic bWU6c2VjcmV0
        C...
        < 404 2
    )");
    mPlayer.SetConfigParam("RTSP:UseProxy", "127.0.0.1:" + std::to_string(mServer->Port()));
    EXPECT_THROW(mPlayer.Play("rtsp://me:secret@elsewhere/clip", Time(0)), RTSPErr);
    ExpectNothingShown("secret");
}

TEST_F(RTSPAuthenticationTest, AServerThatPosesAsAProxyGetsNoAnswer) {
    Serve(kDescribe +
          Refusal(1, "S: Proxy-Authenticate: Basic realm=\"proxy\"\n", "407 Proxy Authentication Required"));
    SetUser("me", "secret");
    EXPECT_THROW(Play(), RTSPErr);
}

/// Requests that go out together, with or without an answer each.
std::string Pipelined(unsigned aCSeq, const std::string& aAnswer) {
    return Request("SETUP", "clip/video", aCSeq, aAnswer) + Request("SETUP", "clip/audio", aCSeq + 1, aAnswer) +
           Request("PLAY", "clip", aCSeq + 2, aAnswer);
}

std::string Granted(unsigned aCSeq) {
    const auto lNumber = [aCSeq](unsigned aStep) { return std::to_string(aCSeq + aStep); };
    return "< 200 " + lNumber(0) + " | Session: 5 | TCP 0\n< 200 " + lNumber(1) + " | TCP 1\n< 200 " + lNumber(2) +
           " | RTP-Info: url=r/video\n";
}

std::string Challenging(unsigned aCSeq, const std::string& aNonce, const char* aMore = "") {
    return Refusal(aCSeq, "S: WWW-Authenticate: Digest realm=\"cam\", nonce=\"" + aNonce + "\"" + aMore + "\n");
}

/// With that nonce.
std::string DigestOf(const std::string& aNonce) {
    return "C: Authorization: Digest username=\"me\", realm=\"cam\", nonce=\"" + aNonce +
           "\", uri=\"{*}\", response=\"{*}\"\n";
}

const std::string kPipelinedDescribe =
    kDescribe + "< 200 1 | Supported: 3gpp-pipelined | SDP clip/ video audio\n" + Pipelined(2, "");

TEST_F(RTSPAuthenticationTest, RequestsThatWentOutTogetherAreAskedTogether) {
    SetUser("me", "secret");
    // Of several questions the last is the one that the server knows for sure.
    Serve(kPipelinedDescribe + Challenging(2, "a") + Challenging(3, "b") + Challenging(4, "c") +
          Pipelined(5, DigestOf("c")) + Granted(5));
    EXPECT_NO_THROW(Play());
    EXPECT_EQ("", mServer->Failure());
    EXPECT_TRUE(mReports.Messages(Severity::Error).empty()) << mReports.Messages(Severity::Error)[0];
}

TEST_F(RTSPAuthenticationTest, SomeOfThemMayBeGranted) {
    SetUser("me", "secret");
    Serve(kPipelinedDescribe + "< 200 2 | Session: 4 | TCP 0\n" + Challenging(3, "b") + "< 454 4\n" +
          Request("TEARDOWN", "clip", 5, DigestOf("b")) + "< 200 5\n" + Pipelined(6, DigestOf("b")) + Granted(6));
    EXPECT_NO_THROW(Play());
    EXPECT_EQ("", mServer->Failure());
}

TEST_F(RTSPAuthenticationTest, ThePlayAloneIsAnsweredWhereTheTracksAreSetUp) {
    SetUser("me", "secret");
    Serve(kPipelinedDescribe + "< 200 2 | Session: 4 | TCP 0\n< 200 3 | TCP 1\n" + Challenging(4, "c") +
          Request("PLAY", "clip", 5, DigestOf("c")) + "< 200 5 | RTP-Info: url=r/video\n");
    EXPECT_NO_THROW(Play());
    EXPECT_EQ("", mServer->Failure());
}

TEST_F(RTSPAuthenticationTest, TheConnectionMayEndWithTheFirstOfTheQuestions) {
    for (const char* lEnd : {"CLOSE\n", "RESET\n"}) {
        Serve(kPipelinedDescribe + Challenging(2, "a") + lEnd + "ACCEPT\n" + Pipelined(5, DigestOf("a")) + Granted(5));
        MediaPlayer lPlayer;
        lPlayer.SetConfigParam("RTSP:UseInterleavedRTP", "1");
        lPlayer.SetConfigParam("RTSP:UserName", "me");
        lPlayer.SetConfigParam("RTSP:Password", "secret");
        EXPECT_NO_THROW(lPlayer.Play(URL(), Time(0))) << lEnd;
        EXPECT_EQ("", mServer->Failure()) << lEnd;
    }
}

TEST_F(RTSPAuthenticationTest, QuestionsToRequestsThatWentOutTogetherEndAsWell) {
    SetUser("me", "secret");
    const auto lAll = [](unsigned aCSeq, const char* aNonce, const char* aMore) {
        return Challenging(aCSeq, aNonce, aMore) + Challenging(aCSeq + 1, aNonce, aMore) +
               Challenging(aCSeq + 2, aNonce, aMore);
    };
    // A nonce may grow old once.
    Serve(kPipelinedDescribe + lAll(2, "a", "") + Pipelined(5, DigestOf("a")) + lAll(5, "b", ", stale=true") +
          Pipelined(8, DigestOf("b")) + lAll(8, "c", ", stale=true"));
    ExpectThrows<RTSPErr>(0x401, "RTSP::DoPlay(): Pipelined SETUP failed: 401 Unauthorized", [this] { Play(); });
    EXPECT_EQ("", mServer->Failure());

    // A wrong password is tried once.
    Serve(kPipelinedDescribe + lAll(2, "d", "") + Pipelined(5, DigestOf("d")) + lAll(5, "e", ""));
    ExpectThrows<RTSPErr>(0x401, "RTSP::DoPlay(): Pipelined SETUP failed: 401 Unauthorized", [this] { Play(); });
    EXPECT_EQ("", mServer->Failure());
}

TEST_F(RTSPAuthenticationTest, AProxyMayAskThemTogether) {
    const std::string lAsked =
        "S: RTSP/1.0 407 Proxy\nS: CSeq: {n}\nS: Proxy-Authenticate: Basic realm=\"proxy\"\nS:\n";
    const auto lRefused = [&](const char* aCSeq) {
        std::string lText = lAsked;
        return lText.replace(lText.find("{n}"), 3, aCSeq);
    };
    const std::string lAnswer = "C: Proxy-Authorization: Basic bWU6c2VjcmV0\n";
    Serve(
        "C: DESCRIBE {*}\nC...\n< 200 1 | Supported: 3gpp-pipelined | SDP clip/ video\nC: SETUP {*}\nC...\nC: PLAY "
        "{*}\nC...\n" +
        lRefused("2") + lRefused("3") + "C: SETUP {*}\nC: CSeq: 4\nC: User-Agent: {*}\n" + lAnswer +
        "C...\nC: PLAY {*}\nC: CSeq: 5\nC: User-Agent: {*}\n" + lAnswer +
        "C...\n< 200 4 | Session: 5 | TCP 0\n< 200 5 | RTP-Info: url=r/video\n");
    mPlayer.SetConfigParam("RTSP:UseProxy", "127.0.0.1:" + std::to_string(mServer->Port()));
    SetUser("me", "secret");
    EXPECT_NO_THROW(mPlayer.Play("rtsp://elsewhere/clip", Time(0)));
    EXPECT_EQ("", mServer->Failure());
}

TEST_F(RTSPAuthenticationTest, TheNextSignOfLifeTakesANewNonce) {
    struct Watched {
        explicit Watched(const char* aWay, const char* aTrack)
            : mServer(Dialogue(kDescribe + Challenging(1, "a") + Request("DESCRIBE", "clip", 2, DigestOf("a")) +
                               "< 200 2 | SDP clip/ video\n" + Request("SETUP", "clip/video", 3, DigestOf("a")) +
                               "< 200 3 | Session: 5;timeout=1 | " + aTrack + "\n" +
                               Request("PLAY", "clip/", 4, DigestOf("a")) + "< 200 4\n" +
                               Request("OPTIONS", "clip/", 5, DigestOf("a")) + Challenging(5, "b", ", stale=true") +
                               Request("OPTIONS", "clip/", 6, DigestOf("b")) + Challenging(6, "c") + "NOTIFY over\n" +
                               Request("PAUSE", "clip/", 7, DigestOf("b")) + "< 200 7\n")) {
            for (const auto& lSetting : {std::pair("RTSP:Profile", "modern"), std::pair("RTSP:UserName", "me"),
                                         std::pair("RTSP:Password", "secret"), std::pair("RTSP:Transports", aWay)}) {
                mPlayer.SetConfigParam(lSetting.first, lSetting.second);
            }
            mPlayer.Play(mServer.URL(), Time(0));
            mWaiter = std::thread([this] {
                mServer.Await("over");
                mIsOver = true;
            });
        }
        ~Watched() { mWaiter.join(); }

        TestSupport::ScriptedServer mServer;
        MediaPlayer mPlayer;
        std::atomic<bool> mIsOver{false};
        std::thread mWaiter;
    };
    // A machine that is late for half a second sends another sign of life before it sees that it is over, but not
    // always.
    const auto lPlay = [] {
        Watched lUDP("udp", "UDP *");
        Watched lTCP("tcp", "TCP 0");
        while (!lUDP.mIsOver || !lTCP.mIsOver) {
            for (Watched* lWatched : {&lUDP, &lTCP}) {
                if (!lWatched->mIsOver) { lWatched->mPlayer.Produce(0); }
            }
            std::this_thread::yield();
        }
        std::string lFailure;
        for (Watched* lWatched : {&lUDP, &lTCP}) {
            try {
                lWatched->mPlayer.Pause();
            } catch (const Exception& lException) { lFailure += lException.Message(); }
            lFailure += lWatched->mServer.Failure();
        }
        return lFailure;
    };
    std::string lFailure = lPlay();
    for (int lTry = 1; lTry < 5 && !lFailure.empty(); ++lTry) {
        lFailure = lPlay();
    }
    EXPECT_EQ("", lFailure);
}

}  // namespace
}  // namespace Player::MediaSessions
