#pragma once

// Lists of project records, lists of texts and thumbnail data in binary files or strings,
// in the drawing's binary layout. The list operations work on the object's record list
// and list name; the text, thumbnail and file operations are static.
//
// Failures: every open and save answers false on a read or write error (nothing is
// thrown); a list read that breaks off leaves the records read so far in the object.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/records/CProjectData.h"

class CProjectDataMess {
public:
    CProjectDataMess();
    ~CProjectDataMess();
    CProjectDataMess(const CProjectDataMess&) = delete;
    CProjectDataMess& operator=(const CProjectDataMess&) = delete;

    bool SaveProjectDataFile(const std::vector<CProjectData>& records, const std::string& path);
    bool SaveProjectDataFile(const std::string& name, const std::map<std::string, CProjectData>& records,
                             const std::string& path);
    bool SaveProjectData2String(const std::vector<CProjectData>& records, std::string& out);
    bool SaveProjectData2String(const std::string& name, const std::map<std::string, CProjectData>& records,
                                std::string& out);
    bool OpenProjectDataFile(const std::string& path, std::vector<CProjectData>& records);
    // Records with an empty urlid are left out; a key already in the map keeps its value.
    bool OpenProjectDataFile(const std::string& path, std::string& name, std::map<std::string, CProjectData>& records);
    bool OpenProjectDataByString(const std::string& data, std::vector<CProjectData>& records);
    bool OpenProjectDataByString(const std::string& data, std::string& name,
                                 std::map<std::string, CProjectData>& records);

    static bool SaveTextDataFile(const std::vector<std::string>& texts, const std::string& path);
    static bool OpenTextDataFile(const std::string& path, std::vector<std::string>& texts);
    static bool SaveOneThumDataFile(const std::string& data, const std::string& path);
    static bool OpenOneThumDataFile(const std::string& path, std::string& data);
    // out := in; false, with out unchanged, when in is empty.
    static bool OpenOneThumDataFileByString(const std::string& in, std::string& out);
    static bool SaveOneThumDataFileByString(const std::string& in, std::string& out);
    static bool SaveThumDataFile(const std::string& first, const std::string& second,
                                 const std::map<std::string, std::string>& entries, const std::string& path);
    static bool OpenThumDataFile(const std::string& path, std::string& first, std::string& second,
                                 std::map<std::string, std::string>& entries);
    static bool SaveThumData2String(const std::string& first, const std::string& second,
                                    const std::map<std::string, std::string>& entries, std::string& out);
    static bool OpenThumDataByString(const std::string& data, std::string& first, std::string& second,
                                     std::map<std::string, std::string>& entries);

    // The text written with CR LF line ends; 0, or -1 when the file cannot be written.
    static int write_string_to_file(const std::string& path, const std::string& text);
    // The file's first whitespace-delimited word; 0, or -1 when the file cannot be opened.
    static int read_string_to_file(const std::string& path, std::string& text);

private:
    struct Block;

    void SetProjectDataList(const std::vector<CProjectData>& records);
    void SetProjectDataList(const std::string& name, const std::map<std::string, CProjectData>& records);
    bool GetProjectDataList(std::vector<CProjectData>& records);
    bool GetProjectDataList(std::string& name, std::map<std::string, CProjectData>& records);
    bool SaveList(std::ostream& out);
    // The held list into a file or a string; false when it is empty or cannot be written.
    bool SaveListToFile(const std::string& path);
    bool SaveListToString(std::string& out);
    bool OpenList(std::istream& in);

    std::unique_ptr<Block> m_block;
};
