#include "foundation/formats/CsvReader.h"

namespace {

std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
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

// Parses the fields of one row line by line, keeping its place between lines, so a quoted field
// that runs over many lines costs one pass over them.
class RowParser {
public:
    enum class Result { Done, NeedsNextLine, Malformed };

    Result Feed(const std::string& line) {
        for (const char c : line) {
            switch (state_) {
            case State::FieldStart:
                if (c == '"') {
                    state_ = State::Quoted;
                    break;
                }
                state_ = State::Plain;
                [[fallthrough]];
            case State::Plain:
                if (c == ',') {
                    EndField();
                } else {
                    field_.push_back(c);
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    state_ = State::QuoteInQuoted;
                } else {
                    field_.push_back(c);
                }
                break;
            case State::QuoteInQuoted:
                if (c == '"') {  // a doubled quote is one quote of the text
                    field_.push_back('"');
                    state_ = State::Quoted;
                } else if (c == ',') {
                    EndField();
                } else {
                    return Result::Malformed;
                }
                break;
            }
        }
        if (state_ == State::Quoted) {
            field_.push_back('\n');
            return Result::NeedsNextLine;
        }
        EndField();
        return Result::Done;
    }

    std::vector<std::string> TakeFields() { return std::move(fields_); }

private:
    enum class State { FieldStart, Plain, Quoted, QuoteInQuoted };

    void EndField() {
        fields_.push_back(std::move(field_));
        field_.clear();
        state_ = State::FieldStart;
    }

    State state_ = State::FieldStart;
    std::string field_;
    std::vector<std::string> fields_;
};

}  // namespace

const std::string& CsvRow::operator[](std::size_t index) const {
    static const std::string empty;
    return index < fields_.size() ? fields_[index] : empty;
}

void CsvRow::ReadNextRow(std::istream& stream) {
    std::string line;
    std::getline(stream, line);
    line = WithoutCarriageReturn(line);
    RowParser parser;
    RowParser::Result result = parser.Feed(line);
    if (result == RowParser::Result::Done) {
        fields_ = parser.TakeFields();
        return;
    }
    // A quoted field runs on: read on until it closes, keeping the raw lines for the fallback.
    // tellg on a stream at its end would fail it, and there is nothing to read ahead then.
    const std::ios::iostate afterFirstLineState = stream.rdstate();
    const std::streampos afterFirstLine = stream.good() ? stream.tellg() : std::streampos(-1);
    std::string text = line;
    bool readAhead = false;
    std::string next;
    while (result == RowParser::Result::NeedsNextLine && stream.good() && std::getline(stream, next)) {
        next = WithoutCarriageReturn(next);
        text += '\n';
        text += next;
        readAhead = true;
        result = parser.Feed(next);
    }
    if (result == RowParser::Result::Done) {
        fields_ = parser.TakeFields();
        return;
    }
    // Not a well-formed quoted line (unclosed to the end of the input, or text after a closing
    // quote): the first line reads as plain fields, and the lines read ahead are given back when
    // the stream allows it. Either way this row was read, so a failed look-ahead does not end it.
    if (!readAhead) {
        stream.clear(afterFirstLineState);
        fields_ = PlainFields(line);
        return;
    }
    if (afterFirstLine != std::streampos(-1)) {
        stream.clear();
        stream.seekg(afterFirstLine);
        fields_ = PlainFields(line);
        return;
    }
    stream.clear(stream.rdstate() & ~std::ios::failbit);
    fields_ = PlainFields(text);
}

std::istream& operator>>(std::istream& stream, CsvRow& row) {
    row.ReadNextRow(stream);
    return stream;
}

CsvIterator::CsvIterator(std::istream& stream) : stream_(stream.good() ? &stream : nullptr) {
    ++(*this);
}

CsvIterator& CsvIterator::operator++() {
    if (stream_ != nullptr && !(*stream_ >> row_))
        stream_ = nullptr;
    return *this;
}

bool CsvIterator::operator==(const CsvIterator& other) const {
    return this == &other || (stream_ == nullptr && other.stream_ == nullptr);
}
