// Input that must not hurt: program files that are not text, lines far
// longer than any generator writes, names the DOS rules refuse and answers
// full of bytes above 7Fh.

#include <random>
#include <vector>

#include "tests/run/program_texts.h"
#include "tests/support/test_strings.h"

namespace korvat::tests {
namespace {

// The line rules one byte at a time: the reference for byte soups.
std::string converted_copy(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        bool after_kept_lf = false;
        while (at < bytes.size()) {
            const char byte = bytes[at++];
            if (byte == '\r' && !after_kept_lf) {
                if (at < bytes.size() && bytes[at] == '\n') ++at;
                break;
            }
            after_kept_lf = byte == '\n';
            if (byte != '\0') out += byte;
        }
        out += "\r\n";
    }
    return out;
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
        if (byte == '\x1a') byte = '\x1b';  // keep the whole file in play
    }
    return bytes;
}

struct byte_soup {
    const char* what;
    std::string original;
    std::string converted;
};

TEST(reliability_input, files_that_are_not_program_text_convert_without_harm) {
    const std::string noise = random_bytes(std::size_t{1} << 16, 7);
    const std::string long_line = std::string(std::size_t{20} << 20, 'x') + "\r\n   do addrec\r\n";
    const std::vector<byte_soup> cases = {
        {"only CR", std::string(1000, '\r'), repeated("\r\n", 1000)},
        {"only LF", std::string(1000, '\n'), std::string(1000, '\n') + "\r\n"},
        {"only NUL", std::string(1000, '\0'), "\r\n"},
        {"random bytes", noise, converted_copy(noise)},
        {"a line of 20 MB", long_line, std::string(std::size_t{20} << 20, 'x') + "\r\n   do ORDERS1\r\n"},
    };
    for (const byte_soup& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what == std::string("random bytes")) {
            // Guards the reference: no rule may apply to the noise.
            for (std::string_view pattern : {"PROCEDURE ", "set filter", ".ndx", "procedure ", "do "})
                ASSERT_EQ(noise.find(pattern), std::string::npos) << pattern;
        }
        converter_run one;
        one.dir.write_file("ORDERS.PRG", c.original);
        type_one_conversion(one.keys, "ORDERS", "u");

        EXPECT_EQ(one.run(), 0);

        EXPECT_TRUE(same_text(one.file("ORDERS.PRG"), c.converted));
        EXPECT_TRUE(same_text(one.file("ORDERS.BAK"), c.original));
        EXPECT_EQ(one.dir.listing(), "ORDERS.BAK\nORDERS.PRG\n");
        EXPECT_EQ(text_at(one.display, 12, 10), "Conversion of Genifer programs to Clipper format is complete.");
    }
}

// Every character the DOS rules refuse in a name, in a name whose file does
// exist on this machine: it is never opened, and nothing is reported.
TEST(reliability_input, names_with_refused_characters_open_nothing) {
    const std::string refused = "\"+;<=>[]|:*?.";
    for (char c : refused) {
        const std::string name = std::string("OR") + c + "D";
        SCOPED_TRACE(name);
        converter_run one;
        one.dir.write_file(name + ".PRG", "PROCEDURE ORD\r\n");
        const std::string before = one.dir.listing();
        one.keys.type_line(name);
        EXPECT_TRUE(one.waits_for_a_key());  // the name question, asked again
        EXPECT_EQ(one.dir.listing(), before);
        EXPECT_EQ(one.file(name + ".PRG"), "PROCEDURE ORD\r\n");
        EXPECT_EQ(text_at(one.display, 13), "") << dump(one.display);
        EXPECT_TRUE(shows_at(one.display, 10, 12, "Please enter then name of your dBase program: ? "))
            << dump(one.display);
    }
    // A comma cuts the answer in two, which the line input itself refuses.
    converter_run one;
    one.dir.write_file("OR,D.PRG", "PROCEDURE ORD\r\n");
    one.keys.type_line("OR,D");
    EXPECT_TRUE(one.waits_for_a_key());
    EXPECT_EQ(one.dir.listing(), "OR,D.PRG\n");
    EXPECT_EQ(text_at(one.display, 12), "Redo from start") << dump(one.display);
}

std::string high_bytes(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(0x80 + i % 0x80);
    return text;
}

TEST(reliability_input, long_answers_of_high_bytes_are_refused_quietly) {
    converter_run one;
    const std::string menu =
        crlf({"do case", "   if file('CUSTINQ.PRG')", "      set procedure to CUSTINQ", "      do CUSTINQ", "enddo"});
    one.dir.write_file("MENU.PRG", menu);
    one.keys.type(high_bytes(300));  // the line input takes 255 of them
    one.keys.press(key_enter);
    one.keys.type_line("MENU");
    one.keys.type("m");
    one.keys.type_line(high_bytes(255));  // the Menu-or-Procedure answer
    one.keys.type_line("p");
    one.keys.type_line(high_bytes(255));  // the more-files answer
    one.keys.type_line("n");

    EXPECT_EQ(one.run(), 0);

    EXPECT_GE(one.display.bells(), 45u);
    EXPECT_EQ(one.dir.listing(), "MENU.BAK\nMENU.PRG\n");
    EXPECT_EQ(one.file("MENU.PRG"), crlf({"do case", "      set procedure to CUSTINQ", "      do CUSTIN00", "enddo"}));
    EXPECT_EQ(one.file("MENU.BAK"), menu);
}

// Code page 437 bytes in a typed name reach the disk as UTF-8.
TEST(reliability_input, name_of_high_bytes_finds_its_utf8_file) {
    converter_run one;
    const std::string original = crlf({"PROCEDURE \x80\x81\x82\x83", "   do addrec"});
    one.dir.write_file("\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2.PRG", original);  // Çüéâ
    type_one_conversion(one.keys, "\x80\x81\x82\x83", "u");

    EXPECT_EQ(one.run(), 0);

    EXPECT_EQ(one.dir.listing(), "\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2.BAK\n\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2.PRG\n");
    EXPECT_EQ(one.file("\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2.PRG"), crlf({"PROCEDURE \x80\x81\x82\x83"
                                                                      "00",
                                                                      "   do \x80\x81\x82\x83"
                                                                      "1"}));
    EXPECT_EQ(one.file("\xc3\x87\xc3\xbc\xc3\xa9\xc3\xa2.BAK"), original);
}

}  // namespace
}  // namespace korvat::tests
