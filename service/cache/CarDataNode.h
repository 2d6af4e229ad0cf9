// One node of the car-data catalogue: a choice name, the records attached to it and its
// children, which keep the order in which they were first added. A plain value; the
// catalogue's lock guards it.
#pragma once

#include "files/records/CProjectData.h"

#include <string>
#include <utility>
#include <vector>

class CarDataNode {
public:
    CarDataNode() = default;
    explicit CarDataNode(std::wstring nodeName) : name(std::move(nodeName)) {}

    // The first child named exactly `childName`; a new empty one appended when none is.
    CarDataNode& GetOrAddChild(const std::wstring& childName);
    void AddItem(const CProjectData& record);
    // Appends the children's names, in order.
    void GetChildNames(std::vector<std::wstring>& out) const;
    // False (out untouched) when the node has children; else out becomes its items.
    bool GetLeafItems(std::vector<CProjectData>& out) const;
    bool IsLeaf() const { return children.empty(); }

    const std::wstring& GetName() const { return name; }
    const std::vector<CarDataNode>& GetChildren() const { return children; }
    void ClearChildren() { children.clear(); }

private:
    std::wstring name;  // empty only for the root
    std::vector<CProjectData> items;
    std::vector<CarDataNode> children;
};
