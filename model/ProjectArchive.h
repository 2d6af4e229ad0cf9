#pragma once

// The project archive (one whole drawing) and the group-list archive (a list of pieces)
// in the drawing's binary layout. No header, magic or version: a reader knows the layout
// only by trying it. Hash maps are written in their iteration order, the curve map in
// key order; a key read twice keeps its first entry.
//
// Failures: readers and writers throw std::exception (see ArchiveStream.h); the model
// and list readers read into a temporary, so what the caller holds changes only when
// the whole read succeeded.

#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/BoundBox.h"
#include "model/CGLCurveGroup.h"
#include "model/archive/ArchiveStream.h"

using CurveGroupMap = std::unordered_map<std::string, CGLCurveGroup>;

// The top level of a project archive: the model fields it stores.
struct ProjectArchiveFields {
    std::string userStringA;
    std::string userStringB;
    CurveGroupMap groups;
    BoundBox selectionBox;
};

// The user texts B then A, the groups, the selection box and a trailing 0 byte.
void SaveProjectArchive(ArchiveWriter& out, const std::string& userStringA, const std::string& userStringB,
                        const CurveGroupMap& groups, const BoundBox& selectionBox);
// Reads every field into a fresh value; bytes after the trailing byte are not read.
ProjectArchiveFields LoadProjectArchive(ArchiveReader& in);

// Empties the map, then reads its entries.
void LoadCurveGroupMap(ArchiveReader& in, CurveGroupMap& groups);

void SaveCurveGroupList(ArchiveWriter& out, const std::vector<CGLCurveGroup>& groups);
// The list is replaced only when the whole list was read.
void LoadCurveGroupList(ArchiveReader& in, std::vector<CGLCurveGroup>& groups);

void SavePosition3DList(ArchiveWriter& out, const std::vector<Position3D>& points);
void LoadPosition3DList(ArchiveReader& in, std::vector<Position3D>& points);

// The string forms of the group-list archive (binary bytes in a std::string).
std::string SaveCurveGroupListToString(const std::vector<CGLCurveGroup>& groups);
// False, with the list unchanged, when the bytes are not a whole group list.
bool LoadCurveGroupListFromString(const std::string& data, std::vector<CGLCurveGroup>& groups);

// Reads and writes the private fields of the records.
struct ProjectArchiveAccess {
    static void Save(ArchiveWriter& out, const GeomCurve& g);
    static void Load(ArchiveReader& in, GeomCurve& g);
    static void Save(ArchiveWriter& out, const GLCurveEditData& e);
    static void Load(ArchiveReader& in, GLCurveEditData& e);
    static void Save(ArchiveWriter& out, const CGLCurve& c);
    static void Load(ArchiveReader& in, CGLCurve& c);
    static void Save(ArchiveWriter& out, const CGLCurveDomain& d);
    static void Load(ArchiveReader& in, CGLCurveDomain& d);
    static void Save(ArchiveWriter& out, const CGLCurveGroup& g);
    static void Load(ArchiveReader& in, CGLCurveGroup& g);
};
