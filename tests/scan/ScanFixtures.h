// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small session files for the scan and catalogue tests: a Reaper project, a binary
// session and an Audition CS5.5 session, each naming the media given, written as
// the editors write them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "readers/SessionKind.h"
#include "support/TestSupport.h"

namespace orphanix::test {

inline constexpr std::string_view kUsedCaption =
    "Media File(s) Used  (NB: Files with a check mark exist on Disk)";

// Names a table's cases after their `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// Names cases of a session kind after the kind.
struct KindCaseName {
    std::string operator()(const testing::TestParamInfo<SessionKind>& param) const {
        return std::string(KindName(param.param));
    }
};

// Every "{F}" of `text` replaced by `folder`.
inline std::string WithFolder(std::string text, const std::string& folder) {
    for (auto at = text.find("{F}"); at != std::string::npos; at = text.find("{F}", at)) {
        text.replace(at, 3, folder);
        at += folder.size();
    }
    return text;
}

// A Reaper project with one wave source per reference. Reaper writes a RECORD_PATH
// line even when no record path is set (`RECORD_PATH "" ""`); std::nullopt leaves
// the line out, as in a project written by hand. The line after the header is one
// Reaper always writes there (the reader passes it over).
inline std::string RppProject(const std::vector<std::string>& references,
                              const std::optional<std::string>& recordPath = std::string()) {
    std::string out = "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1600000000\n  RIPPLE 0\n";
    if (recordPath) {
        out += "  RECORD_PATH \"" + *recordPath + "\" \"\"\n";
    }
    for (const auto& reference : references) {
        out += "  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE \"" + reference +
               "\"\n      >\n    >\n  >\n";
    }
    out += ">\n";
    return out;
}

// An Audition CS5.5 session whose file list names `paths`.
inline std::string SesxSession(const std::vector<std::string>& paths) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<sesx "
        "version=\"1.4\">\r\n  <files>\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        text +=
            "    <file absolutePath=\"" + paths[i] + "\" id=\"" + std::to_string(i) + "\"/>\r\n";
    }
    return text + "  </files>\r\n</sesx>\r\n";
}

// A binary session ("COOLNESS", a version chunk, one file list of `names`), laid
// out as Audition 3.0 writes it; no file list at all when `names` is empty.
inline std::string SesSession(const std::vector<std::string>& names,
                              std::string_view version = "Audition 3.0") {
    auto chunk = [](std::string_view id, std::string_view data) {
        return Bytes().Text(id).I32(static_cast<std::int32_t>(data.size())).Append(data).Str();
    };
    Bytes session;
    session.Text("COOLNESS").I32(0);
    session.Append(chunk("vers", Bytes().Text(version).U8(0, 4).Str()));
    if (!names.empty()) {
        std::string area;
        std::int32_t index = 1;
        for (const auto& name : names) {
            const auto field = static_cast<std::int32_t>(name.size() + 1);
            area += Bytes()
                        .Text("FILE")
                        .I32(field + 16)
                        .I32(index++)
                        .I32(0)
                        .Text(name)
                        .U8(0)
                        .U8(0, 8)
                        .Str();
        }
        const auto length = static_cast<std::int32_t>(area.size());
        session.Text("LIST").I32(length + 4).I32(length).Append(area);
    }
    session.PatchI32(8, static_cast<std::int32_t>(session.Size()));
    return session.Str();
}

// An Audition 3 XML session export whose wave entities name `paths`: each path on
// the 18th line of its entity, as Audition writes it.
inline std::string XmlSession(const std::vector<std::string>& paths) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<AuditionSession>\r\n";
    text += "    <EntityInfo_Wave>\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        text += "      <EntityInfo_Wave_" + id + ">\r\n";
        for (int line = 1; line < 18; ++line) {
            text += "        <F/>\r\n";
        }
        text += "        " + paths[i] + "\r\n        </FilePath>\r\n      </EntityInfo_Wave_" + id +
                ">\r\n";
    }
    return text + "    </EntityInfo_Wave>\r\n</AuditionSession>\r\n";
}

// A Vegas project whose media records name `paths`: a tag, the four markers before
// the media records, the records and the end tag.
inline std::string VegProject(const std::vector<std::string>& paths) {
    Bytes project;
    project.Text("riff").U8(0x11, 12);
    for (int i = 0; i < 4; ++i) {
        project.U8(0xFF, 4).I32(0).I32(0);
    }
    for (const std::string& path : paths) {
        project.U8(0xFF, 4).I32(0).I32(1).U8(0, 36).Utf16(path).U8(0, 2);
    }
    project.Text("list");
    return project.Str();
}

}  // namespace orphanix::test
