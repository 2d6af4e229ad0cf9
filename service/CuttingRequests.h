// The cutting machines registered with the service and the records of cuts. Each blocks for
// its requests (at most the request time-out each); ids are UTF-8; outputs are written only on
// success unless a line says otherwise.
#pragma once

#include "service/CutMacParam.h"
#include "service/CutingLog.h"

#include <string>
#include <vector>

// The registered machines, in answer order. `machines` is emptied on every path, failures too.
bool RequestCutMacParamList(std::vector<CutMacParam>& machines, std::wstring& errorText);
// Registers a machine; its empty fields (and its id) are not sent.
bool RequestCutMacParamAdd(const CutMacParam& machine, std::wstring& errorText);
// Changes the machine of `machine.paramid`; empty fields are not sent.
bool RequestCutMacParamEdit(const CutMacParam& machine, std::wstring& errorText);
// Deletes the machines of the ids; no ids send nothing and are false.
bool RequestCutMacParamRemove(const std::vector<std::string>& paramIds, std::wstring& errorText);
// Fills `record` from the cut of that id.
bool RequestCutDetail(const std::string& cutId, CutingLog& record, std::wstring& errorText);
// Records a new cut: its drawing text, then (whatever that answers) its thumbnail. True when
// the service accepted the drawing; a cut without a file name sends nothing.
bool RequestCutAdd(const CutingLog& cut, std::wstring& errorText);
// The thumbnail upload of a cut, Base64 text in the part "NoName.kimg" (empty without one).
bool RequestCutAddThumb(const CutingLog& cut, std::wstring& errorText);
