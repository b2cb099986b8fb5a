/*
 * Parses freedesktop launcher files. ReadWholeFile reads the text, capped by kDesktopEntryLimit.
 * Only keys inside [Desktop Entry] groups are taken, each value unescaped. Exec is then split into
 * words: the first becomes Program, and the rest lose their field codes and are joined as
 * Arguments.
 */
#include "platform/DesktopLinks.h"

#include <sstream>
#include <vector>

#include "platform/PosixFiles.h"

namespace tavo {

namespace {

std::string Trim(const std::string& s) {
  // Leading blanks and tabs are cut; trailing ones also lose a carriage return, so CRLF files
  // parse.
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// The escapes of a string value: \s \n \t \r \\; others stay for the Exec quoting.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as is.
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      if (c == 's') out += ' ';
      else if (c == 'n') out += '\n';
      else if (c == 't') out += '\t';
      else if (c == 'r') out += '\r';
      else if (c == '\\') out += '\\';
      else {
        // Kept with its backslash so that ExecWords can still see quote escapes such as \".
        out += '\\';
        out += c;
      }
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits Exec into words: double quotes group, and inside them \" \` \$ \\ are escapes.
std::vector<std::string> ExecWords(const std::string& exec) {
  std::vector<std::string> words;
  std::string cur;
  bool inWord = false, quoted = false;
  // a "b c" d gives the words a, b c and d; "" makes an empty word, since a quote starts a word.
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      // Inside quotes a backslash takes the next character literally, whatever it is; outside
      // quotes it is an ordinary character.
      if (c == '\\' && i + 1 < exec.size()) {
        cur += exec[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        cur += c;
      }
    } else if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(cur);
  return words;
}

// Removes field codes (%f %u %i ...) and turns "%%" into "%".
std::string DropFieldCodes(const std::string& word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    // A lone % at the end of the word is kept.
    if (word[i] == '%' && i + 1 < word.size()) {
      if (word[i + 1] == '%') out += '%';
      // Skips the code letter: "%f" gives "", "x%%y" gives "x%y".
      ++i;
    } else {
      out += word[i];
    }
  }
  return out;
}

}  // namespace

bool ReadDesktopEntry(const std::string& fileName, tDesktopEntry& entry) {
  // Reset first, so a false return leaves an empty entry.
  entry = tDesktopEntry{};
  std::string text;
  if (!ReadWholeFile(fileName, text, kDesktopEntryLimit)) return false;
  std::istringstream in(text);
  std::string line;
  bool inGroup = false, found = false;
  std::string exec;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '[') {
      // Any other group header ends the section; a later [Desktop Entry] header starts taking keys
      // again.
      inGroup = t == "[Desktop Entry]";
      found = found || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(t.substr(0, eq));
    const std::string value = Trim(t.substr(eq + 1));
    // The whole key is compared, so localised keys such as Comment[xx] are ignored; a repeated key
    // keeps its last value.
    if (key == "Exec") exec = Unescape(value);
    else if (key == "Path") entry.Path = Unescape(value);
    else if (key == "Comment") entry.Comment = Unescape(value);
    else if (key == "Icon") entry.Icon = Unescape(value);
  }
  if (!found) return false;
  const auto words = ExecWords(exec);
  for (size_t i = 0; i < words.size(); ++i) {
    // The program word keeps any % in it.
    const std::string w = i == 0 ? words[i] : DropFieldCodes(words[i]);
    if (i == 0) {
      entry.Program = w;
    } else if (!w.empty()) {
      if (!entry.Arguments.empty()) entry.Arguments += ' ';
      entry.Arguments += w;
    }
  }
  return true;
}

}  // namespace tavo
