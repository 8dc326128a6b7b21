// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <string_view>

#include "cli/Base64.h"
#include "cli/CliRun.h"
#include "cli/JsonWriter.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::CliRun;
using test::RunCli;

// Strict UTF-8, checked apart from the program's own test: complete sequences in
// their shortest form, no surrogates, nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The gaps between the ranges are deliberate. 0x80 to 0xBF can only continue a sequence,
        // 0xC0 and 0xC1 could only begin a form that is too long, and 0xF5 and up would pass
        // U+10FFFF.
        const int length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        // The shift leaves just the lead byte's value bits: five for a length of 2, four for 3,
        // three for 4. For C3 A9 that gives 0xC3 & 0x1F = 3, and the loop then makes 3 << 6 | 0x29
        // = 0xE9.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = value << 6 | (next & 0x3F);
        }
        // Indexed by the length; the first two places are fillers. E0 80 80 has length 3 but the
        // value 0, which is below 0x800, so it is turned down as too long a form.
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if ((length > 1 && value < shortest[length]) || value > 0x10FFFF ||
            (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

QJsonObject ParseReport(const std::string& out) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    // Only notes the failure and goes on. Text that does not parse gives an empty object, so the
    // caller's checks fail too instead of crashing.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

std::string Text(const QJsonValue& value) {
    return value.toString().toStdString();
}

std::string DecodedBytes(const QJsonValue& value) {
    // With this flag a character outside the alphabet makes the decoding fail; without it such
    // characters would be skipped and a damaged value could pass.
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    EXPECT_TRUE(decoded) << Text(value);
    return decoded ? decoded.decoded.toStdString() : std::string();
}

// The entry of `list` whose "text" is `text`; an empty object when none is.
QJsonObject EntryWithText(const QJsonValue& list, const std::string& text) {
    for (const QJsonValue& entry : list.toArray()) {
        if (Text(entry.toObject()["text"]) == text) {
            return entry.toObject();
        }
    }
    // The test goes on with an empty object after this, so the message with the missing text comes
    // first and the failures that follow from it come after.
    ADD_FAILURE() << "no entry \"" << text << "\"";
    return {};
}

TEST(ScanJson, NamesThatAreNotUtf8StayValidAndKeepTheirExactBytes) {
    test::TempFolder folder;
    // The byte 0xFF never occurs in UTF-8, so this name cannot go into JSON as it is. It is also
    // kept in a variable because the decoded bytes are compared with it below.
    const std::string odd = "Take\xFF.wav";
    test::WriteFileBytes(folder.Path() / odd, "RIFF");
    test::WriteFileBytes(folder.Path() / "Caf\xE9.wav", "RIFF..");
    folder.Write("Plain.wav", "R");
    folder.Write("Song.rpp",
                 "<REAPER_PROJECT\n  RIPPLE 0\n  <SOURCE WAVE\n    FILE \"Caf\xE9.wav\"\n  >\n>\n");

    for (const char* form : {"--json", "--text"}) {
        const CliRun run = RunCli({"scan", form, folder.Path().string(), "Song.rpp"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Only the JSON form promises UTF-8. The text form is run too, but just has to succeed
        // with such names.
        if (std::string_view(form) == "--json") {
            EXPECT_TRUE(IsStrictUtf8(run.out)) << run.out;
        }
    }
    const CliRun run = RunCli({"scan", folder.Path().string(), "Song.rpp"});
    const QJsonObject report = ParseReport(run.out);

    // Shown as Windows-1252 decodes it; the exact bytes beside it.
    const QJsonObject take = EntryWithText(report["unused"], "Take\xC3\xBF.wav");
    // The readable text alone could not lead back to the file: a file really named with C3 BF
    // would look the same. The Base64 value beside it gives back the one byte 0xFF.
    EXPECT_EQ(DecodedBytes(take["text_bytes"]), odd);
    EXPECT_EQ(DecodedBytes(take["path_bytes"]), folder.Path().string() + "/" + odd);
    EXPECT_EQ(Text(take["path"]), folder.Path().string() + "/Take\xC3\xBF.wav");

    const QJsonObject plain = EntryWithText(report["unused"], "Plain.wav");
    // The byte fields appear only where the shown text differs from the name, so their absence
    // tells a reader that text and path can be used as they are.
    EXPECT_FALSE(plain.contains("text_bytes"));
    EXPECT_FALSE(plain.contains("path_bytes"));

    // The session's reference, decoded as its reader decodes it, names the file by
    // its raw bytes; that file is used, so it is not offered for moving.
    const QJsonArray used = report["used"].toArray();
    // Must stop the test when it fails, because the first element is taken on the next line.
    ASSERT_EQ(used.size(), 1);
    const QJsonObject cafe = used[0].toObject();
    EXPECT_TRUE(cafe["exists"].toBool()) << run.out;
    EXPECT_EQ(DecodedBytes(cafe["path_bytes"]), folder.Path().string() + "/Caf\xE9.wav");
    // Three wave files minus the used one leave Take and Plain. A count of 3 would mean that the
    // session's reference was not matched to the file on disk.
    EXPECT_EQ(report["unused_count"].toInt(), 2) << run.out;
}

TEST(ScanJson, NoMediaStateKeepsItsRow) {
    test::TempFolder folder;
    folder.Write("Empty.rpp", "<REAPER_PROJECT 0.1\n  RIPPLE 0\n>\n");
    folder.Write("Other.wav", "RIFF");
    const CliRun run = RunCli({"scan", folder.Path().string() + "/Empty.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The row is a notice and not a file: it has no path and is neither checked nor present.
    EXPECT_NE(run.out.find("\"used\":[{\"text\":\"<no media files found>\",\"checked\":false,"
                           "\"path\":\"\",\"exists\":false}],"),
              std::string::npos)
        << run.out;
    const QJsonObject report = ParseReport(run.out);
    EXPECT_TRUE(report["no_media"].toBool());
    // The notice row is not counted, so the used list can have one row while used_count is 0. The
    // no_media flag tells the two apart.
    EXPECT_EQ(report["used_count"].toInt(), 0);

    const CliRun text = RunCli({"scan", "--text", folder.Path().string() + "/Empty.rpp"});
    EXPECT_NE(text.out.find("\n  [ ] <no media files found>\n"), std::string::npos) << text.out;
}

TEST(ScanJson, MovedFileTellsWhereItWasFound) {
    test::TempFolder folder;
    folder.Write("Song.rpp",
                 "<REAPER_PROJECT\n  RIPPLE 0\n  <SOURCE WAVE\n    FILE "
                 "\"/nowhere/old/Moved.wav\"\n  >\n>\n");
    // The project names this file in a folder that is not there, while a file of the same name
    // lies beside the session.
    const std::string moved = folder.Write("Moved.wav", "RIFF").string();
    const CliRun run = RunCli({"scan", folder.Path().string(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject entry = EntryWithText(ParseReport(run.out)["used"], "/nowhere/old/Moved.wav");
    // "exists" speaks of the path the session names, so it stays false even though the file was
    // found elsewhere; "found_at" carries the place.
    EXPECT_FALSE(entry["exists"].toBool());
    EXPECT_EQ(Text(entry["found_at"]), moved);
    // The unused list must have no first row. A used file that has merely changed its folder would
    // otherwise be offered for moving.
    EXPECT_EQ(run.out.find("\"unused\":[{"), std::string::npos) << run.out;

    const CliRun text = RunCli({"scan", "--text", folder.Path().string(), "Song.rpp"});
    EXPECT_NE(
        text.out.find("  [ ] /nowhere/old/Moved.wav [missing]\n      found at: " + moved + "\n"),
        std::string::npos)
        << text.out;
}

TEST(ScanJson, CountsAndSizesAgreeWithTheLists) {
    test::TempFolder folder;
    folder.Write("Song.rpp",
                 "<REAPER_PROJECT\n  RIPPLE 0\n  <SOURCE WAVE\n    FILE \"A.wav\"\n  >\n>\n");
    // Used by the project, so its 4 bytes must stay out of the sums. The unused B.wav and C.txt
    // bring 5 + 6 = 11.
    folder.Write("A.wav", "RIFF");
    folder.Write("B.wav", "RIFF1");
    folder.Write("C.txt", "123456");
    const CliRun run = RunCli({"scan", folder.Path().string(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject report = ParseReport(run.out);
    EXPECT_EQ(report["format"].toInt(), 2);
    const QJsonArray unused = report["unused"].toArray();
    qint64 bytes = 0;
    for (const QJsonValue& entry : unused) {
        const QJsonObject other = entry.toObject();
        EXPECT_EQ(other["checked"].toBool(), other["selected"].toBool());
        EXPECT_TRUE(Text(other["path"]).starts_with(folder.Path().string() + "/"));
        // Added up from the rows themselves, so the report's total is checked against its own list
        // as well as against the known 11 bytes.
        bytes += other["size"].toInteger();
    }
    EXPECT_EQ(unused.size(), 2);
    EXPECT_EQ(report["unused_count"].toInt(), 2);
    EXPECT_EQ(report["used_count"].toInt(), 1);
    EXPECT_EQ(report["listed_bytes"].toInteger(), bytes);
    EXPECT_EQ(bytes, 11);
    EXPECT_EQ(report["selected_count"].toInt(), 0);
    EXPECT_EQ(report["selected_bytes"].toInteger(), 0);
    EXPECT_FALSE(report["no_media"].toBool());
    EXPECT_TRUE(report["sessions_not_read"].toArray().isEmpty());
}

TEST(JsonText, StringsAreValidUtf8WhateverTheBytes) {
    struct Case {
        std::string_view text;
        std::string_view quoted;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows
    // it: without the break, "\x1F" would run on into "12345678". Bytes that form a proper
    // sequence are kept, while a stray byte is decoded alone, so E9 becomes C3 A9 and the same
    // text can hold both kinds.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c\n\t\x01", "\"a\\\"b\\\\c\\n\\t\\u0001\""},
        {"Caf\xC3\xA9", "\"Caf\xC3\xA9\""},                      // UTF-8 stays as it is
        {"Caf\xE9", "\"Caf\xC3\xA9\""},                          // Windows-1252
        {"\x80\xFF", "\"\xE2\x82\xAC\xC3\xBF\""},                // the euro sign, y diaeresis
        {"\xC3", "\"\xC3\x83\""},                                // a cut sequence
        {"Dir\xFF/Caf\xC3\xA9", "\"Dir\xC3\xBF/Caf\xC3\xA9\""},  // stray bytes alone
        {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xE2\x82\xAC\""},    // a surrogate
        // Escapes and stray bytes behind and among runs of eight plain bytes or more.
        {"Take 0000001 - \"Lead\".wav", "\"Take 0000001 - \\\"Lead\\\".wav\""},
        {"12345678\x1F"
         "12345678\\",
         "\"12345678\\u001f12345678\\\\\""},
        {"Session folder/Caf\xE9 \xC3\xA9\x7F and more",
         "\"Session folder/Caf\xC3\xA9 \xC3\xA9\x7F and more\""},
        // Texts of one word and a little more, the byte that needs escaping last or first.
        {"1234567\"", "\"1234567\\\"\""},
        {"\x01"
         "2345678",
         "\"\\u00012345678\""},
        {"123456789\xFF", "\"123456789\xC3\xBF\""},
    };
    for (const Case& c : cases) {
        const std::string quoted = JsonQuote(c.text);
        EXPECT_EQ(quoted, c.quoted) << c.text;
        EXPECT_TRUE(IsStrictUtf8(quoted)) << quoted;
        // A text given in two parts, split anywhere (inside an escape's byte or a
        // sequence too), is written as the joined text.
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            // A new writer for each split, from an empty first part to an empty second part. With
            // C3 and A9 in different parts they must still come out as one letter, so the parts
            // cannot be decoded one by one.
            JsonWriter json;
            json.String(c.text.substr(0, split), c.text.substr(split));
            EXPECT_EQ(json.Text(), c.quoted) << c.text << " split at " << split;
        }
    }
}

TEST(JsonText, CommasStandBetweenTheValuesOfEachLevel) {
    JsonWriter json;
    // Empty arrays and objects as values: the comma before "b" must come after a closed level, and
    // none may appear inside the empty ones.
    json.BeginObject().Key("a").BeginArray().EndArray().Key("b").BeginObject().EndObject();
    json.Key("c").BeginArray().Number(1).BeginObject().Key("d").Bool(true).EndObject();
    // The two arguments are parts of a single string, so this writes one element, "xy", with no
    // comma between the parts.
    json.BeginArray().EndArray().String("x", "y").EndArray();
    // The smallest 64-bit number is written as a subtraction because 9223372036854775808 without
    // its sign does not fit the signed type. A writer that negates before it prints would fail on
    // this value.
    json.Key("e").Number(-9223372036854775807 - 1).Key("f").Number(0).EndObject();
    EXPECT_EQ(json.Text(),
              "{\"a\":[],\"b\":{},\"c\":[1,{\"d\":true},[],\"xy\"],"
              "\"e\":-9223372036854775808,\"f\":0}");
}

// A writer on a stream hands its text on in blocks; what arrives is exactly what a
// writer that keeps its text holds, across many blocks.
TEST(JsonText, AStreamedWriterWritesWhatAKeptOneHolds) {
    // One function feeds both writers, so a difference in the results can come only from how the
    // text is kept or passed on.
    auto write = [](JsonWriter& json) {
        json.BeginObject().Key("entries").BeginArray();
        for (int i = 0; i < 20000; ++i) {
            json.BeginObject().Key("text").String("Take " + std::to_string(i) + ".wav");
            json.Key("size").Number(i).Key("selected").Bool(i % 2 == 0).EndObject();
        }
        // The stray byte at the end makes sure that decoding works in a writer on a stream too.
        json.EndArray().Key("names").StringArray({"a", "b\xFF"}).EndObject();
    };
    JsonWriter kept;
    write(kept);
    std::ostringstream stream;
    {
        // The writer ends with this block, before the stream is compared, so the last piece of
        // text must have been handed on by then.
        JsonWriter streamed(stream);
        write(streamed);
        EXPECT_LT(streamed.Text().size(), kept.Text().size() / 4);  // it did not keep it all
    }
    // Makes sure that the text is long enough for the test to mean something; a short one might
    // fit into a single block.
    EXPECT_GT(kept.Text().size(), std::size_t{200000});
    EXPECT_EQ(stream.str(), kept.Text());
}

TEST(Base64Text, EncodesAsRfc4648) {
    // The lengths from 0 to 6 go twice through each padding: none, two signs, one sign. The last
    // row gives its length because a zero byte would otherwise end the text, and it reaches the
    // '/' of the alphabet: FF FE 00 splits into 63, 63, 56 and 0, which is "//4A".
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string_view("\xFF\xFE\0", 3), "//4A"},
    };
    for (const auto& [bytes, encoded] : vectors) {
        EXPECT_EQ(Base64(bytes), encoded);
    }
}

}  // namespace
}  // namespace orphanix
