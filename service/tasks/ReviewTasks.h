// The pool tasks of the drawing-library pages' review actions. First argument the page as a
// DrawingLibraryPage* (queue them with QueueWindowTask<DrawingLibraryPage>), second unused.
// Each sends one request per eligible row, closes the tabs of the drawings it moved,
// reloads the caches whose lists changed, refills the page's list from its own cache and
// posts message 2022 to the main window with the page's code: 3 design list, 4 review,
// 5 test, 6 share. A row that failed makes the whole action a failure, reported after the
// refill. True on the success path.
#pragma once

#include "platform/win32/WinDef.h"

// Design list: the rows waiting for design go to review (usestatus 1), sharing (5) or
// testing (4); 204/205, 223/224, 225/226.
int TaskDesignSubmitToReview(WPARAM page, LPARAM);
int TaskDesignSubmitToShare(WPARAM page, LPARAM);
int TaskDesignSubmitToTest(WPARAM page, LPARAM);
// Removes every selected drawing in one request: 219/220.
int TaskDesignDelete(WPARAM page, LPARAM);
// Review page, all 204/205.
int TaskReviewPass(WPARAM page, LPARAM);
int TaskReviewReject(WPARAM page, LPARAM);
int TaskReviewPublish(WPARAM page, LPARAM);  // then reloads the car-data catalogue
int TaskReviewCancelPublish(WPARAM page, LPARAM);
int TaskReviewSetScope0(WPARAM page, LPARAM);
int TaskReviewSetScope1(WPARAM page, LPARAM);
// Inverts the in-use flag of the first selected drawing only.
int TaskReviewStartStop(WPARAM page, LPARAM);
// Share page: reject withdraws the share first (223/224); to review 204/205.
int TaskShareReject(WPARAM page, LPARAM);
int TaskShareSubmitToReview(WPARAM page, LPARAM);
// Test page: reject 225/226, to review 204/205, to sharing 223/224 (its tab stays open).
int TaskTestReject(WPARAM page, LPARAM);
int TaskTestSubmitToReview(WPARAM page, LPARAM);
int TaskTestSubmitToShare(WPARAM page, LPARAM);
