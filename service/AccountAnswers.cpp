/*
 * Turns the text of an account answer into a plain struct. Each reader first lets
 * ReadServiceAnswer build the frame, then picks its own members out of the frame's root. Members
 * of an unexpected type do not stop the reading; they leave defaults or a false flag, from which
 * the callers in AccountRequests.cpp decide between success and failure. Role menus are read
 * recursively, one call for each nested node.
 */
#include "service/AccountAnswers.h"

#include "foundation/text/TextConvert.h"
#include "service/WebRecordParsers.h"

namespace {

// Declared ahead because ReadMenuNodes and ReadMenuNode call each other.
RoleMenuNode ReadMenuNode(const Json::Value& element);

// Calls `add` with a node for each object element, in answer order; others are skipped. The
// reader's nesting limit bounds the depth.
template <class Add> void ReadMenuNodes(const Json::Value& elements, Add add) {
    if (!elements.isArray()) {
        return;
    }
    for (const Json::Value& element : elements) {
        if (element.isObject()) {
            add(ReadMenuNode(element));
        }
    }
}

RoleMenuNode ReadMenuNode(const Json::Value& element) {
    RoleMenuNode node;
    const Json::Value& id = JsonMember(element, "id");
    // An id that is missing, a text or beyond 32 bits leaves the node's default id; the node is
    // still kept.
    if (IsJsonInt32(id)) {
        node.id = id.asInt();
    }
    if (std::optional<std::string> label = JsonStringMember(element, "label")) {
        node.label = std::move(*label);
    }
    node.read = true;
    // The children are complete before the node is returned, so a parent receives whole subtrees.
    ReadMenuNodes(JsonMember(element, "children"), [&node](const RoleMenuNode& child) { node.AddChild(child); });
    return node;
}

}  // namespace

UserInfoAnswer ReadUserGetInfoAnswer(const std::string& text, CustomerManage& record) {
    UserInfoAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    if (answer.frame.succeeded && data.isObject()) {  // a 200 without the user's data reads nothing
        // Writes straight into the caller's record; a caller that may still reject the answer
        // passes a copy, as RequestUserGetInfo does.
        ParseCustomerManageJson(data, record);
        answer.recordRead = true;
    }
    return answer;
}

PermissionAnswer ReadGetInfoAnswer(const std::string& text) {
    PermissionAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    // On a refusal the flags stay false and the lists empty, whatever else the answer holds.
    if (!answer.frame.succeeded) {
        return answer;
    }
    const Json::Value& permissions = JsonMember(answer.frame.root, "permissions");
    // Kept apart from the list itself, so that an empty permission array differs from a missing
    // one.
    answer.permissionsArray = permissions.isArray();
    if (answer.permissionsArray) {
        for (const Json::Value& permission : permissions) {
            // Elements of other types are skipped: ["a", 5, "b"] gives "a" and "b".
            if (permission.isString()) {
                answer.permissions.push_back(permission.asString());
            }
        }
    }
    const Json::Value& user = JsonMember(answer.frame.root, "user");
    answer.userObject = user.isObject();
    answer.roleId = JsonStringMember(user, "roleId");
    if (std::optional<std::string> userId = JsonStringMember(user, "userId")) {
        answer.userId = Utf8ToUnicode(*userId);
    }
    return answer;
}

RoleMenuAnswer ReadRoleMenuAnswer(const std::string& text) {
    RoleMenuAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& menus = JsonMember(answer.frame.root, "menus");
    // Null counts as a list, so a 200 without menus is an empty tree and not an error.
    answer.menusArray = menus.isArray() || menus.isNull();
    if (answer.frame.succeeded && answer.menusArray) {
        ReadMenuNodes(menus, [&answer](RoleMenuNode node) { answer.menus.push_back(std::move(node)); });
    }
    return answer;
}

RegistrationAnswer ReadRegistrationAnswer(const std::string& text) {
    RegistrationAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    // Read on refusals too, since JudgeRegistration picks its error text by this code.
    const Json::Value& code = JsonMember(answer.frame.root, "code");
    if (IsJsonInteger(code)) {
        answer.code = code.asLargestInt();
    }
    const Json::Value& success = JsonMember(answer.frame.root, "success");
    // The type is tested first: the text "true" or the number 1 does not count as success.
    answer.successTrue = success.isBool() && success.asBool();
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    // With "data" of another type, such as a text or an array, the top-level key is not looked at
    // either.
    if (data.isObject() || data.isNull()) {
        answer.key = JsonStringMember(data, "key");
        if (!answer.key) {
            answer.key = JsonStringMember(answer.frame.root, "key");
        }
    }
    return answer;
}
