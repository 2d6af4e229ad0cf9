// One node of a role's menu tree, as the role-menu answer gives it.
#pragma once

#include <string>
#include <vector>

struct RoleMenuNode {
    bool read = false;  // filled from an answer
    int id = -1;        // "id"
    std::string label;  // "label", UTF-8
    std::vector<RoleMenuNode> children;

    // Appends a copy of the node and returns the appended element.
    RoleMenuNode& AddChild(const RoleMenuNode& child) { return children.emplace_back(child); }
};
