/*
 * Puts the user-drawing fields back to the defaults of a new UserDraw and empties the texts, one
 * by one, because assigning a whole new record would also wipe drawId and projectData.
 */
#include "ui/design/ResetUserDrawFields.h"

void ResetUserDrawFields(UserDraw& record) {
    const UserDraw fresh;
    record.pdrawId = fresh.pdrawId;
    record.drawArea = fresh.drawArea;
    record.useStatus = fresh.useStatus;
    record.approveId = fresh.approveId;
    record.delFlag = fresh.delFlag;
    record.userId = fresh.userId;
    record.drawingText.clear();
    record.userRemark.clear();
    record.userUrlId.clear();
    record.fileUrl.clear();
    record.type.clear();
    record.userFileName.clear();
    record.approveReason.clear();
    record.approveDate.clear();
    record.createDate.clear();
    record.shareNumber.clear();
    record.sharePassword.clear();
}
