/*
 * Checks how key and character messages become presses, repeats and releases on a Displayable,
 * using a log of what arrives. The forwarder counts key-down messages between releases, so the
 * order of calls matters and each test starts with a fresh one. Keys on a fixed list go through as
 * key codes; other input, such as digits, arrives as characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputLog.h"
#include "platform/Messages.h"
#include "shell/KeyForwarder.h"

namespace {

using KeyLog = shelltest::InputLog;
using Log = std::vector<std::string>;

TEST(KeyForwarder, HeldKeyPressesThreeTimesThenRepeats) {
    KeyLog d;
    KeyForwarder keys;
    for (int i = 0; i < 5; ++i) keys.keyDown(&d, plat::VK_UP, 1);
    keys.keyUp(&d, plat::VK_UP, 1);
    EXPECT_EQ(d.log, (Log{"P 38", "P 38", "P 38", "R 38", "R 38", "U 38"}));
    // A release starts over, also for another key.
    d.log.clear();
    keys.keyDown(&d, plat::VK_DOWN, 1);
    keys.keyDown(&d, plat::VK_DOWN, 1);
    keys.keyUp(&d, plat::VK_DOWN, 1);
    keys.keyDown(&d, plat::VK_DOWN, 1);
    EXPECT_EQ(d.log, (Log{"P 40", "P 40", "U 40", "P 40"}));
}

TEST(KeyForwarder, RepeatCountsFromTheBackendRepeat) {
    KeyLog d;
    KeyForwarder keys;
    // A count above 1 is logged as one repeat, whatever its size, and a key-up with such a count
    // gives a repeat instead of a release.
    keys.keyDown(&d, plat::VK_RETURN, 3);  // a coalesced auto-repeat
    keys.keyUp(&d, plat::VK_RETURN, 2);
    EXPECT_EQ(d.log, (Log{"R 13", "R 13"}));
}

TEST(KeyForwarder, OnlyTheListedKeysAreForwarded) {
    for (unsigned vk :
         {3u, 4u, 8u, 9u, 12u, 13u, 16u, 20u, 27u, 32u, 41u, 43u, 45u, 46u, 112u, 113u})
        EXPECT_TRUE(KeyForwarder::isForwardedKey(vk)) << vk;
    for (unsigned vk : {0u, 21u, 42u, 44u, 48u, 65u, 114u, 115u, 119u})
        EXPECT_FALSE(KeyForwarder::isForwardedKey(vk)) << vk;
    KeyLog d;
    KeyForwarder keys;
    keys.keyDown(&d, '5', 1);
    keys.keyUp(&d, '5', 1);
    EXPECT_TRUE(d.log.empty());
}

TEST(KeyForwarder, CharactersThatCameAsKeyCodesAreNotForwardedAgain) {
    KeyLog d;
    KeyForwarder keys;
    // The last four characters have the codes 37 to 40, the same as the arrow keys, so forwarding
    // them would look like arrow presses.
    for (char16_t ch : {u'\b', u'\r', u' ', u'%', u'&', u'\'', u'('}) keys.character(&d, ch, 1);
    EXPECT_TRUE(d.log.empty());
    // A character has no release message, so a press and a release are sent together.
    keys.character(&d, u'5', 1);
    keys.character(&d, u'*', 2);
    keys.character(&d, u'中', 1);
    EXPECT_EQ(d.log, (Log{"P 53", "U 53", "R 42", "P 20013", "U 20013"}));
}

TEST(KeyForwarder, NothingHappensWithoutADisplayable) {
    KeyForwarder keys;
    keys.keyDown(nullptr, plat::VK_UP, 1);
    keys.keyUp(nullptr, plat::VK_UP, 1);
    keys.character(nullptr, u'a', 1);
}

}  // namespace
