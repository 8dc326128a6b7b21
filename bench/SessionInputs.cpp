// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionInputs.h"

#include <cstdint>
#include <string_view>

namespace orphanix::bench {

namespace {

// A take name; every 8th reference repeats an earlier one, as takes are reused.
std::string TakeName(std::size_t n) {
    // For n = 23, 23 % 8 is 7 and the id becomes 11, the name that n = 11 already gave.
    const std::size_t id = n % 8 == 7 ? n / 2 : n;
    return "Take " + std::to_string(id) + " - Vocals Lead.wav";
}

// Writes the lowest byte first whatever the machine's byte order: 16 becomes 10 00 00 00 in hex.
// The unsigned copy keeps the shifts well defined for negative values.
void AppendI32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// Puts a zero high byte after each character, which is right only for ASCII input. No terminator
// is written; the caller adds it.
void AppendUtf16(std::string& out, std::string_view ascii) {
    for (const char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
}

}  // namespace

// About 35 lines per media source, as in real band projects (3,530 lines and 98
// sources in one recorded session).
std::string ReaperProject(std::size_t size) {
    std::string out =
        "<REAPER_PROJECT 0.1 \"7.27/win64\" 1734537600\r\n  RIPPLE 0\r\n"
        "  RECORD_PATH \"Audio\" \"\"\r\n";
    // The size is tested before each block, so the result runs past `size` by up to one block and
    // the closing line. A tiny `size` still gives a header and its end.
    for (std::size_t n = 0; out.size() < size; ++n) {
        out +=
            "  <TRACK {7B2C4F1A-0D6E-4C55-9B7A-1D2E3F4A5B6C}\r\n    NAME \"Vocals\"\r\n"
            "    VOLPAN 1 0 -1 -1 1\r\n    <FXCHAIN\r\n      <VST \"VST: ReaEQ (Cockos)\"\r\n"
            "        ZXE1c+5e7f4AAAAAAgAAAAEAAAAAAAAAAgAAAAAAAAACAAAAAQAAAAAAAAACAAAAAAAAAIcB\r\n"
            "        AAABAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n"
            "      >\r\n    >\r\n    <ITEM\r\n      POSITION 12.5\r\n      SNAPOFFS 0\r\n"
            "      LENGTH 4.25\r\n      LOOP 0\r\n      ALLTAKES 0\r\n"
            "      FADEIN 1 0.01 0 1 0 0 0\r\n      FADEOUT 1 0.01 0 1 0 0 0\r\n"
            "      MUTE 0 0\r\n      SEL 0\r\n      IGUID "
            "{5A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}\r\n"
            "      IID 17\r\n      NAME \"Vocals-240929_1306.wav\"\r\n      VOLPAN 1 0 1 -1\r\n"
            "      SOFFS 0\r\n      PLAYRATE 1 1 0 -1 0 0.0025\r\n      CHANMODE 0\r\n"
            "      GUID {0F1E2D3C-4B5A-4968-8776-655443322110}\r\n"
            "      <SOURCE WAVE\r\n        FILE \"Audio\\";
        out += TakeName(n);
        // Closes the source, the item and the track, in that order; unlike the project in the scan
        // folder, each track here holds a single item.
        out += "\"\r\n      >\r\n    >\r\n  >\r\n";
    }
    out += ">\r\n";
    return out;
}

// Clips, tracks and effect parameters make up most of a real session; its file list
// is a small part (3 files in 90 KB in one real session). Here the list takes the
// last tenth, tens of thousands of files.
std::string SesxSession(std::size_t size) {
    std::string out =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        "<!DOCTYPE sesx>\n<sesx version=\"1.4\">\n  <session appVersion=\"10.1\">\n";
    std::size_t clips = 0;
    // Dividing before multiplying keeps a huge `size` from overflowing: 1,000,000 gives 900,000
    // bytes of clips. The file loop below then fills up to the full `size`.
    while (out.size() < size / 10 * 9) {
        out += "        <audioClip clipAutoCrossfade=\"true\" endPoint=\"441000\" fileID=\"" +
               std::to_string(clips++) +
               "\" name=\"Take\" offline=\"false\" sourceInPoint=\"0\" startPoint=\"0\"/>\n"
               "          <component componentID=\"Audition.Fader\" id=\"1\" name=\"volume\"/>\n";
    }
    out += "  </session>\n  <files>\n";
    for (std::size_t n = 0; out.size() < size; ++n) {
        // "%3a" is the percent-encoded colon of the drive. Both paths take the same n, so they
        // name the same take.
        out += "    <file absolutePath=\"C%3a/Users/Me/Music/Session/" + TakeName(n) + "\" id=\"" +
               std::to_string(n) + "\" mediaHandler=\"AmioWav\" relativePath=\"" + TakeName(n) +
               "\"/>\n";
    }
    out += "  </files>\n</sesx>\n";
    return out;
}

std::string AuditionXmlSession(std::size_t size) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AuditionSession>\r\n"
        "    <EntityInfo_Wave>\r\n";
    for (std::size_t n = 0; out.size() < size; ++n) {
        out += "        <EntityInfo_Wave_" + std::to_string(n) + ">\r\n";
        // Seventeen filler lines put the path on the 18th line below the entry's opening tag.
        // `AuditionXmlSessionWithEntityLine` repeats this count, so change both together.
        for (int line = 1; line < 18; ++line) {
            out += "            <Field" + std::to_string(line) + ">0</Field>\r\n";
        }
        // The path stands on a line of its own, with the closing tag on the next, and carries one
        // entity for a reader to decode.
        out += "            C:\\Audio\\Rock &amp; Roll " + TakeName(n) + "\r\n";
        out +=
            "            </FilePath>\r\n            <Peaks>1</Peaks>\r\n"
            "        </EntityInfo_Wave_" +
            std::to_string(n) + ">\r\n";
    }
    out += "    </EntityInfo_Wave>\r\n</AuditionSession>\r\n";
    return out;
}

std::string VegasProject(std::size_t size) {
    std::string out = "riff";
    // Four groups of 16 + 4 bytes make 80, so with "riff" the first filler byte is at offset 84.
    for (int marker = 0; marker < 4; ++marker) {
        out.append(16, '\x11');
        out.append(4, '\xFF');
    }
    for (std::size_t n = 0; out.size() < size; ++n) {
        // Stretches of unrelated binary data between the media records (a real Vegas
        // project holds 7 media records in 155 KB; here there is one every 4 KB).
        for (std::size_t k = 0; k < 4000; ++k) {
            // The remainder stays within 0 to 0xFD, so filler never holds the 0xFF bytes that open
            // a media record. 0x6C is the letter "l"; turning it into 0x6D keeps filler from
            // spelling the closing "list".
            out.push_back(
                static_cast<char>((k * 37 + n) % 0xFE == 0x6C ? 0x6D : (k * 37 + n) % 0xFE));
        }
        // A record has 4 + 4 + 4 + 36 = 48 bytes ahead of its UTF-16 path, and a two-byte zero
        // ends the path.
        out.append(4, '\xFF');
        AppendI32(out, 0);
        AppendI32(out, 1);
        out.append(36, '\0');
        AppendUtf16(out, "C:\\Media\\" + TakeName(n));
        out.append(2, '\0');
    }
    out += "list";
    return out;
}

// Sizes that depend on the entries are written as zero first and patched once the entries are in
// place. They are 32-bit signed, so `size` must stay well below 2 GiB.
std::string BinarySession(std::size_t size) {
    std::string out = "COOLNESS";
    AppendI32(out, 0);  // the walk bound, patched below
    out += "vers";
    AppendI32(out, 16);
    // The explicit length keeps the four zero bytes, at which a plain C string would end; 12
    // characters + 4 make the 16 announced just before.
    out += std::string("Audition 3.0\0\0\0\0", 16);
    out += "LIST";
    const std::size_t listSizeAt = out.size();
    AppendI32(out, 0);
    const std::size_t entriesLengthAt = out.size();
    AppendI32(out, 0);
    const std::size_t entriesStart = out.size();
    for (std::int32_t n = 0; out.size() < size; ++n) {
        const std::string name = "C:\\Audio\\" + TakeName(static_cast<std::size_t>(n));
        out += "FILE";
        // Counts what follows this field: the name, its zero byte, two 4-byte numbers and the
        // 8-byte trailer. Entry 0 has a 33-character name, so it stores 33 + 1 + 16 = 50 and takes
        // 58 bytes with the tag and this field.
        AppendI32(out, static_cast<std::int32_t>(name.size() + 1 + 16));
        AppendI32(out, n);
        AppendI32(out, 0);
        out += name;
        out.push_back('\0');
        out.append(8, '\0');  // trailer
    }
    const auto entriesLength = static_cast<std::int32_t>(out.size() - entriesStart);
    // Replaces exactly four bytes with four, so the offsets noted earlier stay valid.
    auto patch = [&out](std::size_t at, std::int32_t value) {
        std::string bytes;
        AppendI32(bytes, value);
        out.replace(at, 4, bytes);
    };
    patch(entriesLengthAt, entriesLength);
    // The list's size also covers the 4-byte entries length in front of the entries; with no
    // entries it is 4.
    patch(listSizeAt, entriesLength + 4);
    out.append(4, '\0');
    // Offset 8 is the field right after "COOLNESS". It takes the whole length, so this must come
    // after the last append.
    patch(8, static_cast<std::int32_t>(out.size()));
    return out;
}

std::string EntityRun(std::size_t count) {
    constexpr std::string_view kEntity = "&amp;";
    std::string out;
    // Five bytes an entity: 1,000 of them reserve 5,000 bytes at once, and a count of 0 gives an
    // empty string.
    out.reserve(count * kEntity.size());
    for (std::size_t n = 0; n < count; ++n) {
        out += kEntity;
    }
    return out;
}

std::string SesxSessionWithEntityLine(std::size_t count) {
    // The run appears in both attributes, so each gets half to make `count` in all; an odd count
    // loses one, 5 giving 2 + 2.
    const std::string run = EntityRun(count / 2);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<!DOCTYPE sesx>\n"
           "<sesx version=\"1.4\">\n  <files>\n    <file absolutePath=\"C%3a/Music/" +
           run + ".wav\" id=\"0\" mediaHandler=\"AmioWav\" relativePath=\"" + run +
           ".wav\"/>\n  </files>\n</sesx>\n";
}

std::string AuditionXmlSessionWithEntityLine(std::size_t count) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AuditionSession>\r\n"
        "    <EntityInfo_Wave>\r\n        <EntityInfo_Wave_0>\r\n";
    for (int line = 1; line < 18; ++line) {
        out += "            <Field" + std::to_string(line) + ">0</Field>\r\n";
    }
    // The path occurs once here, so it carries the whole `count`, on the same 18th line as in
    // `AuditionXmlSession`.
    out += "            C:\\Audio\\" + EntityRun(count) + ".wav\r\n";
    out +=
        "            </FilePath>\r\n            <Peaks>1</Peaks>\r\n"
        "        </EntityInfo_Wave_0>\r\n    </EntityInfo_Wave>\r\n</AuditionSession>\r\n";
    return out;
}

}  // namespace orphanix::bench
