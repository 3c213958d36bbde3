#include "Failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace Virertsp {
namespace {

using Player::Exception;
using Player::NetworkErr;
using Player::RTPErr;
using Player::RTSPErr;
using Player::SDPErr;

void ExpectExplained(const Exception& aException, ExitCode aCode, const std::string& aSentence) {
    const Failure lFailure = Explain(aException, "rtsp://me:secret@host:8554/clip");
    EXPECT_EQ(aCode, lFailure.Code()) << aSentence;
    EXPECT_EQ(aSentence, lFailure.what());
}

template <typename Kind>
Kind With(int aSystemError, Kind aException) {
    aException.SetSystemError(aSystemError);
    return aException;
}

TEST(FailureTest, EveryKindIsOneSentenceAndACode) {
    ExpectExplained(NetworkErr(16, "Address::Lookup(): Failed to lookup address [%u]", 8U), kExitNetwork,
                    "The name of the server host:8554 can't be resolved.");
    ExpectExplained(With(ECONNREFUSED, NetworkErr(35, "Socket::Connect(): Failed to get last error [%u]", 111U)),
                    kExitNetwork, "The server host:8554 refuses connections.");
    ExpectExplained(With(EHOSTUNREACH, NetworkErr(35, "Socket::Connect(): Failed to connect [%u]", 113U)), kExitNetwork,
                    "Can't connect to the server host:8554: No route to host.");
    ExpectExplained(With(ETIMEDOUT, NetworkErr(35, "Socket::Connect(): Failed to connect [Timeout]")), kExitTimeOut,
                    "The server host:8554 did not take the connection in time.");
    ExpectExplained(
        With(ETIMEDOUT, NetworkErr(38, "RTSP::FillBuf(): %s [%u, %d]", "Failed to read from RTSP socket", 0U, -3)),
        kExitTimeOut, "The server host:8554 does not answer.");
    ExpectExplained(NetworkErr(38, "Socket::Read(): Failed to read [%u]", 104U), kExitNetwork,
                    "The connection to the server host:8554 broke.");
    ExpectExplained(NetworkErr(39, "Socket::Write(): Failed to write [%u]", 32U), kExitNetwork,
                    "The connection to the server host:8554 broke.");
    ExpectExplained(NetworkErr(34, "Socket::Bind(): Failed to bind [%u]", 99U), kExitSystem, "Failed to bind [99].");
    ExpectExplained(RTSPErr(0x404, "RTSP::DoDescribe(): %s: %03x %s", "DESCRIBE failed", 0x404U, "Not Found"),
                    kExitRefused, "The server host:8554 refuses: DESCRIBE failed: 404 Not Found.");
    ExpectExplained(RTSPErr(0, "RTSP::DoDescribe(): %s: %03x %s", "DESCRIBE failed", 0U, "Unknown"), kExitNetwork,
                    "The server host:8554 closed the connection without an answer.");
    ExpectExplained(RTSPErr(2, "RTSP::RecvResponse(): %s: %s", "Invalid response", "CSeq missing"), kExitProtocol,
                    "The server host:8554 can't be understood: Invalid response: CSeq missing.");
    ExpectExplained(RTSPErr(20, "RTSP::DoPlay(): %s", "The server offers multicast only, which is not supported"),
                    kExitRefused, "The server offers multicast only, which is not supported.");
    ExpectExplained(SDPErr(2, "RTSP::HandleSDP(): %s", "Invalid or incomplete SDP"), kExitProtocol,
                    "The server host:8554 describes no presentation that can be understood.");
    ExpectExplained(RTPErr(1, "OverUDP::Track(): %s", "Failed to create UDP port pair"), kExitSystem,
                    "Failed to create UDP port pair.");
}

}  // namespace
}  // namespace Virertsp
