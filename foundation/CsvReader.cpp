#include "foundation/CsvReader.h"

#include <optional>

namespace {

std::string WithoutCarriageReturn(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Splits at every comma; an empty text or a last comma gives a last empty field.
std::vector<std::string> PlainFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

enum class QuotedParse { Done, Unclosed, Malformed };

// Parses text with quoted fields; Unclosed when a quoted field runs past the end of the text.
QuotedParse QuotedFields(const std::string& text, std::vector<std::string>& fields) {
  fields.clear();
  size_t at = 0;
  for (;;) {
    std::string field;
    if (at < text.size() && text[at] == '"') {
      ++at;
      bool closed = false;
      while (at < text.size()) {
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field.push_back('"');
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        field.push_back(text[at++]);
      }
      if (!closed) return QuotedParse::Unclosed;
      if (at < text.size() && text[at] != ',') return QuotedParse::Malformed;
    } else {
      const size_t comma = text.find(',', at);
      const size_t end = comma == std::string::npos ? text.size() : comma;
      field = text.substr(at, end - at);
      at = end;
    }
    fields.push_back(std::move(field));
    if (at >= text.size()) return QuotedParse::Done;
    ++at;  // the comma
    if (at == text.size()) {
      fields.emplace_back();
      return QuotedParse::Done;
    }
  }
}

bool StartsQuotedField(const std::string& line) {
  if (!line.empty() && line[0] == '"') return true;
  return line.find(",\"") != std::string::npos;
}

}  // namespace

const std::string& CsvRow::operator[](std::size_t index) const {
  static const std::string empty;
  return index < fields_.size() ? fields_[index] : empty;
}

void CsvRow::ReadNextRow(std::istream& stream) {
  std::string line;
  std::getline(stream, line);
  line = WithoutCarriageReturn(line);
  fields_.clear();
  if (!StartsQuotedField(line)) {
    fields_ = PlainFields(line);
    return;
  }
  std::vector<std::string> fields;
  std::string text = line;
  const std::streampos afterFirstLine = stream.tellg();
  for (;;) {
    const QuotedParse parse = QuotedFields(text, fields);
    if (parse == QuotedParse::Done) {
      fields_ = std::move(fields);
      return;
    }
    if (parse == QuotedParse::Malformed) break;
    std::string next;
    if (!std::getline(stream, next)) break;  // unclosed to the end of the input
    text += '\n' + WithoutCarriageReturn(next);
  }
  // Not a well-formed quoted line: read the first line as plain fields, and give back the lines
  // that were read ahead when the stream allows it.
  if (text.size() != line.size()) {
    if (afterFirstLine != std::streampos(-1)) {
      stream.clear();
      stream.seekg(afterFirstLine);
      fields_ = PlainFields(line);
      return;
    }
    fields_ = PlainFields(text);
    return;
  }
  fields_ = PlainFields(line);
}

std::istream& operator>>(std::istream& stream, CsvRow& row) {
  row.ReadNextRow(stream);
  return stream;
}

CsvIterator::CsvIterator(std::istream& stream) : stream_(stream.good() ? &stream : nullptr) { ++(*this); }

CsvIterator& CsvIterator::operator++() {
  if (stream_ != nullptr && !(*stream_ >> row_)) stream_ = nullptr;
  return *this;
}

bool CsvIterator::operator==(const CsvIterator& other) const {
  return this == &other || (stream_ == nullptr && other.stream_ == nullptr);
}
