#include "Player/URL.hpp"

#include <gtest/gtest.h>

namespace Player::URL {
namespace {

TEST(URLTest, AuthorityStandsBetweenTheFirstTwoSlashesAndTheNextOne) {
    struct Case {
        const char* mURL;
        const char* mAuthority;
    };
    for (const Case& lCase : {
             Case{"rtsp://host/clip", "host"},
             Case{"rtsp://host:8554/a/b/c", "host:8554"},
             Case{"rtsp://host", "host"},
             Case{"rtsp://host/", "host"},
             Case{"rtsp://user:secret@host:8554/clip", "user:secret@host:8554"},
             Case{"rtsp://host?query//x", "host?query"},
             Case{"rtsp:///clip", ""},
             Case{"rtsp://", ""},
             Case{"//", ""},
             Case{"//host/clip", "host"},
             // Without "//" it begins at the start.
             Case{"host/clip", "host"},
             Case{"host:554", "host:554"},
             Case{"rtsp:/host/clip", "rtsp:"},
             Case{"/clip", ""},
             Case{"", ""},
             // The first "//" counts wherever it stands, and no later one.
             Case{"host/a//b/c", "b"},
             Case{"rtsp://a//b", "a"},
         }) {
        EXPECT_EQ(lCase.mAuthority, Authority(lCase.mURL)) << lCase.mURL;
    }
}

TEST(URLTest, AddressIsHostAndPort) {
    struct Case {
        const char* mAuthority;
        const char* mHost;
        const char* mPort;
    };
    for (const Case& lCase : {
             Case{"host", "host", "554"},
             Case{"host:8554", "host", "8554"},
             Case{"host:", "host", ""},
             Case{":8554", "", "8554"},
             Case{"", "", "554"},
             Case{"host:8554:1", "host", "8554:1"},
             // The "@" stays part of the host; a colon in front of it does not end anything.
             Case{"user@host:8554", "@host", "8554"},
             Case{"user:secret@host:8554", "@host", "8554"},
             Case{"user:secret@host", "@host", "554"},
             Case{"a@b@c:1", "@b@c", "1"},
             Case{"@", "@", "554"},
         }) {
        EXPECT_EQ(std::make_pair(std::string(lCase.mHost), std::string(lCase.mPort)), Address(lCase.mAuthority))
            << lCase.mAuthority;
    }
}

TEST(URL, UserInformationEndsAtTheLastAtOfTheAuthority) {
    EXPECT_EQ("a:b@c", URL::UserInfoText("rtsp://a:b@c@host/x@y"));
    EXPECT_EQ("rtsp://host/x@y", URL::WithoutUserInfo("rtsp://a:b@c@host/x@y"));
    EXPECT_EQ("", URL::UserInfoText("rtsp://host/x@y"));
    EXPECT_EQ("rtsp://host/x@y", URL::WithoutUserInfo("rtsp://host/x@y"));
    EXPECT_EQ("host:1", URL::WithoutUserInfo("a@host:1"));
    EXPECT_EQ("rtsp:///x@y", URL::WithoutUserInfo("rtsp:///x@y"));
}

}  // namespace
}  // namespace Player::URL
