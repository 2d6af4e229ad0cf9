/*
 * Grows and reads one level of the catalogue tree; choices are matched by exact name, so spellings
 * that differ in case become separate children.
 */
#include "service/cache/CarDataNode.h"

CarDataNode& CarDataNode::GetOrAddChild(const std::wstring& childName) {
    for (CarDataNode& child : children) {
        if (child.name == childName) {
            return child;
        }
    }
    // The reference lasts only until the next child is appended here, which may move them all.
    return children.emplace_back(childName);
}

void CarDataNode::AddItem(const CProjectData& record) {
    items.push_back(record);
}

void CarDataNode::GetChildNames(std::vector<std::wstring>& out) const {
    for (const CarDataNode& child : children) {
        out.push_back(child.name);
    }
}

bool CarDataNode::GetLeafItems(std::vector<CProjectData>& out) const {
    if (!IsLeaf()) {
        return false;
    }
    out = items;
    return true;
}
