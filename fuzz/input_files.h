// One fuzz input holds the data file and the files that go with it: a line
// "@@@ EXT" (EXT one to four lower-case letters or digits) ends the file
// before it and starts the companion file of that extension, e.g. the
// sections ("@@@ sec") of a beam run or the dynamic data ("@@@ din").
// Anything else on such a line (and "@@@ dts") keeps it as ordinary data.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::fuzz {

// The extension a separator line names, or empty when `line` is data.
inline std::string_view separator_extension(std::string_view line) {
  constexpr std::string_view mark = "@@@ ";
  if (line.substr(0, mark.size()) != mark) return {};
  const std::string_view ext = line.substr(mark.size());
  if (ext.empty() || ext.size() > 4) return {};
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return {};
  return ext == "dts" ? std::string_view{} : ext;
}

// The files of an input as (extension, contents), the data file ("dts")
// first; a later file of an extension met before replaces it.
inline std::vector<std::pair<std::string, std::string>> split_input(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> files{{"dts", ""}};
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    const std::string_view ext = separator_extension(bytes.substr(begin, end - begin));
    if (!ext.empty()) {
      std::erase_if(files, [&](const auto& f) { return f.first == ext; });
      files.emplace_back(std::string(ext), "");
    } else {
      files.back().second.append(bytes.substr(begin, last ? end - begin : end + 1 - begin));
    }
    begin = last ? end : end + 1;
  }
  return files;
}

}  // namespace tavro::fuzz
