// The test instance of the web service: cpp-httplib on 127.0.0.1, state in memory seeded from
// JSON files, every request recorded as it came over the wire. Its answers follow what the
// client relies on; the next answer on a path can be made to fail on purpose. Stopped, its
// port refuses connections.
//
// Thread rule: the server's worker threads and the test thread share the state below, all of
// it guarded by one mutex (`lock_`); a stalled answer waits on `released_` without it.
#pragma once

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

struct RecordedPart {
    std::string name, fileName, contents;
};

// One request as it arrived.
struct RecordedRequest {
    std::string method;
    std::string path;                                // without the query
    std::string query;                               // raw, after "?"
    std::vector<std::string> headerLines;            // as sent, in order ("Name:value")
    std::multimap<std::string, std::string> params;  // the query decoded
    std::string body;                                // empty for multipart requests
    std::vector<RecordedPart> parts;                 // multipart parts in order
    std::chrono::system_clock::time_point arrived;   // when it was read whole

    // Lines whose name (before ":") equals `name`, ignoring case.
    std::vector<std::string> HeaderLinesNamed(const std::string& name) const;
    // The first value of a decoded query parameter; empty when missing.
    std::string Param(const std::string& name) const;
    // The multipart parts of that name, in order.
    std::vector<const RecordedPart*> PartsNamed(const std::string& name) const;
    // The JSON of the first part "data"; null when there is none or it is no JSON.
    Json::Value DataPart() const;
    // The URL's "Blade-Auth" is the token of the request's one "Blade-Auth" line.
    bool UrlTokenMatchesHeader() const;
};

// Ways to spoil the next answer on a path.
enum class AnswerFault {
    Stall,          // answer nothing until the service stops, ReleaseStalls is called or 30 s pass
    ServerError,    // HTTP 500 with {"code": 500, "msg": kServerErrorMessage}
    HtmlPage,       // HTTP 200 with a proxy's HTML page
    MalformedJson,  // HTTP 200 with a JSON text cut short
    WrongTypes,     // the real answer with every string turned into a number (and back)
    Huge,           // 50 MB of well-formed JSON
    Hangup,         // close the connection without an answer
    Truncated,      // the real answer's headers and first half, then close the connection
    Trickle,        // the real answer in small pieces with pauses (kTricklePause), until done or stopped
    GzipBomb,       // HTTP 200 with kGzipBombBytes of zeros gzip-encoded: about 256 KB on the wire
    Gzipped,        // the real answer gzip-encoded, as a server that compresses what it sends
};

class WebTestService {
public:
    static constexpr const char* kServerErrorMessage = "服务器内部错误";
    static constexpr std::size_t kHugeAnswerBytes = std::size_t{50} * 1000 * 1000;
    static constexpr std::size_t kTricklePieceBytes = 64;
    static constexpr std::chrono::milliseconds kTricklePause{50};
    static constexpr std::size_t kGzipBombBytes = std::size_t{256} << 20;

    // Seeds the state from the JSON files of `dataFolder` (the sample data when empty); the
    // files of its "files" folder are served under their names.
    explicit WebTestService(const std::string& dataFolder = "");
    ~WebTestService();
    WebTestService(const WebTestService&) = delete;
    WebTestService& operator=(const WebTestService&) = delete;

    // Listens on 127.0.0.1, on `port` or a free one when 0. False when the port is taken.
    bool Start(int port = 0);
    // Ends every answer and closes the port.
    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/api", the client's base URL.
    std::string BaseUrl() const;

    std::vector<RecordedRequest> Requests() const;
    // The requests on one path, in order.
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const;
    void ClearRequests();
    // The service's log: one line per request and answer; tokens, passwords and share numbers
    // masked. Also printed to the standard output when `echo` is set.
    std::vector<std::string> LogLines() const;
    void EchoLog(bool echo);

    void FailNext(const std::string& path, AnswerFault fault);
    // Answers on the path wait (recorded, unanswered) until ReleaseAnswers or Stop.
    void HoldAnswers(const std::string& path);
    void ReleaseAnswers(const std::string& path);
    // Stalled answers, held now or later, are given at once (a 503) from now on.
    void ReleaseStalls();
    // How many stalled answers have been given.
    std::size_t StalledAnswers() const;
    // The next answer on the path is exactly this.
    void AnswerNext(const std::string& path, int status, const std::string& contentType, const std::string& body);
    // The next answer on the path is this body gzip-encoded (HTTP 200).
    void AnswerNextGzipped(const std::string& path, const std::string& plainBody);

    // The tokens the next sign-in or refresh issues (random ones otherwise).
    void IssueNextTokens(const std::string& accessToken, const std::string& refreshToken);
    // Every access token issued so far.
    std::set<std::string> IssuedAccessTokens() const;
    // "loginTime" of sign-in answers; none leaves the key out. The current time by default.
    void SetLoginTime(std::optional<std::string> loginTime);

    // Serves `bytes` at "/files/<name>"; returns the link enciphered as records carry it.
    std::string AddLinkFile(const std::string& name, const std::string& bytes);
    // The plain address of "/files/<name>": "http://127.0.0.1:<port>/files/<name>".
    std::string FileUrl(const std::string& name) const;

    // A copy of a seeded or grown collection ("machines", "cutLogs", "updates", "registrations", "applications" ...).
    Json::Value Collection(const std::string& name) const;
    // The bytes kept under a file name (uploaded drawings, thumbnails, pictures and packages).
    std::optional<std::string> StoredFile(const std::string& name) const;
    // The verification code last mailed to the address; empty when none was.
    std::string VerificationCodeSentTo(const std::string& email) const;
    // Every code mailed from now on is this one (a session types it); empty: random codes again.
    void MailVerificationCode(const std::string& code);
    // The password the account has now.
    std::string PasswordOf(const std::string& userName) const;
    // ---- list behaviour (WebTestServiceLists.cpp) ----
    // Withdraws every update package: no edition is offered a newer version (the roads that are
    // not about updating start the program as far as its login).
    void WithdrawUpdates();
    // From now on the update list names each kept package by a fresh link: its address with a
    // new query at every answer, as a service that signs expiring download links does.
    void SignUpdateLinks();
    // Replaces a seeded collection ("customers", "drawings", "cutLogs", "userDraws",
    // "favourites" ...) by the rows of a JSON array. A saved drawing ("userDraws") is named
    // by its "id" or its "userUrlid"; a drawing made a favourite (or no longer one) joins (or
    // leaves) the user's "favourites".
    void SetCollection(const std::string& collection, const Json::Value& rows);
    // Removes the rows of the collection for which `remove` holds; returns how many went.
    std::size_t RemoveRows(const std::string& collection, const std::function<bool(const Json::Value&)>& remove);
    // Holds back the answers on the path whose "pageNum" is `page` (every answer with page 0)
    // for a time drawn evenly from [shortest, longest] before serving them. A later rule for
    // the same path and page replaces the earlier one.
    void DelayAnswers(const std::string& path, int page, std::chrono::milliseconds shortest,
                      std::chrono::milliseconds longest);
    // Ends every DelayAnswers rule: what they hold back now is served at once, and so is what comes.
    void ReleaseDelayedAnswers();
    // Spoils the next answer on the path whose "pageNum" is `page`.
    void FailNextPage(const std::string& path, int page, AnswerFault fault);

private:
    struct Answer {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };
    struct Canned {
        std::optional<AnswerFault> fault;
        Answer answer;
        bool gzipped = false;  // the answer's body is gzip-encoded
    };
    using Endpoint = Answer (WebTestService::*)(const RecordedRequest&);
    struct Route {
        Endpoint endpoint;
        bool authenticated;
    };

    void LoadData(const std::string& folder);
    void Serve(const httplib::Request& request, httplib::Response& response, RecordedRequest recorded);
    Answer Dispatch(const RecordedRequest& request);
    bool Authenticated(const RecordedRequest& request) const;
    // New tokens of the user (the ones set by IssueNextTokens first): a success answer holding them.
    Json::Value IssueTokens(const std::string& user);
    static bool ClientAuthorized(const RecordedRequest& request, const char* credentialsSetting);
    void Log(const std::string& line);

    Answer Login(const RecordedRequest& request);
    Answer RefreshTokenAnswer(const RecordedRequest& request);
    Answer LoginOut(const RecordedRequest& request);
    Answer LinkFile(const RecordedRequest& request);
    // The library's lists and queries, from `library_`.
    Answer CustomerList(const RecordedRequest& request);
    Answer CutList(const RecordedRequest& request);
    Answer DrawList(const RecordedRequest& request);
    Answer UserDrawList(const RecordedRequest& request);
    Answer DrawRecordList(const RecordedRequest& request);
    Answer FavouriteList(const RecordedRequest& request);
    Answer UrlGetInfo(const RecordedRequest& request);
    Answer DrawGetPubf(const RecordedRequest& request);
    Answer DrawSelectAttach(const RecordedRequest& request);
    Answer RecordAdd(const RecordedRequest& request);
    Answer ApplyAddRecord(const RecordedRequest& request);
    Answer DrawFavourite(const RecordedRequest& request);
    // The account: records, permissions and role menus, registration, password change.
    Answer UserGetInfo(const RecordedRequest& request);
    Answer GetInfo(const RecordedRequest& request);
    Answer RoleMenuTreeselect(const RecordedRequest& request);
    Answer SendRegisterCode(const RecordedRequest& request);
    Answer Register(const RecordedRequest& request);
    Answer UpdatePassword(const RecordedRequest& request);
    // Updates per edition, cutting machines and cut records.
    Answer UpdateList(const RecordedRequest& request);
    Answer UpdateAdd(const RecordedRequest& request);
    Answer CutMacParamList(const RecordedRequest& request);
    Answer CutMacParamAdd(const RecordedRequest& request);
    Answer CutMacParamEdit(const RecordedRequest& request);
    Answer CutMacParamRemove(const RecordedRequest& request);
    Answer CutDetail(const RecordedRequest& request);
    Answer CutAdd(const RecordedRequest& request);
    // The user's saved drawings, the autosave history and the shares (WebTestServiceUserDraws.cpp).
    Answer UserDrawSave(const RecordedRequest& request);
    Answer UserDrawUploadThumb(const RecordedRequest& request);
    Answer DrawRecordUpload(const RecordedRequest& request);
    Answer UserDrawGetInfo(const RecordedRequest& request);
    Answer UserDrawRemove(const RecordedRequest& request);
    Answer ShareShare(const RecordedRequest& request);
    Answer ShareCancelShare(const RecordedRequest& request);
    Answer ShareGetShare(const RecordedRequest& request);
    // Library drawing maintenance (WebTestServiceLibraryEdits.cpp).
    Answer DrawAdd(const RecordedRequest& request);
    Answer DrawUploadThumb(const RecordedRequest& request);
    Answer DrawModify(const RecordedRequest& request);
    Answer UrlEditDraw(const RecordedRequest& request);
    Answer UrlRemove(const RecordedRequest& request);
    Answer DrawApprove(const RecordedRequest& request);
    Answer DrawModifyScope(const RecordedRequest& request);
    Answer DrawModifyIsUse(const RecordedRequest& request);
    Answer DrawRemoveAttach(const RecordedRequest& request);
    Answer DrawUploadAttach(const RecordedRequest& request);
    // The library drawing of the urlid (null when none); with lock_ held.
    Json::Value* LibraryDrawing(const std::string& urlid);
    // Removes the rows of the collection whose `key` is one of the comma-separated ids; refuses
    // a list with an empty id, and with `missing` when no row went. Takes lock_.
    Answer RemoveListedRows(const char* collection, const char* key, const std::string& ids, const char* missing);
    // The signed-in user of the request's "Blade-Auth" line (null when none); with lock_ held.
    Json::Value* TokenUser(const RecordedRequest& request);
    // The row with each "file:<name>" among its "thumbnail", "url", "cuturl" and "link" turned
    // into the enciphered link of "/files/<name>".
    Json::Value WithFileLinks(Json::Value row) const;
    // One page of a seeded collection: the rows the query's filters keep, paged when it asks,
    // with "total" and each "file:" thumbnail turned into its enciphered link.
    Answer Page(const char* collection, const RecordedRequest& request);
    // The spoiling FailNextPage queued for this request; with lock_ held.
    std::optional<Canned> TakePageFault(const RecordedRequest& request);
    // Waits out the DelayAnswers rule of the request (on released_, so that Stop ends it).
    void WaitListDelay(const RecordedRequest& request);
    // The enciphered link of "/files/<name>".
    std::string FileLink(const std::string& name) const;

    static Json::Value Success();
    static Answer JsonAnswer(const Json::Value& body, int status = 200);
    static Answer Refusal(int code, const std::string& message, int status = 200);

    std::unique_ptr<httplib::Server> server_;
    std::thread serverThread_;
    int port_ = 0;
    const std::map<std::string, Route> routes_;

    mutable std::mutex lock_;
    std::condition_variable released_;                               // wakes stalled answers; with lock_
    bool stopping_ = false;                                          // guarded by lock_
    bool stallsReleased_ = false;                                    // guarded by lock_
    std::size_t stalledAnswers_ = 0;                                 // guarded by lock_
    std::size_t delayReleases_ = 0;                                  // guarded by lock_
    bool echoLog_ = false;                                           // guarded by lock_
    std::vector<RecordedRequest> requests_;                          // guarded by lock_
    std::vector<std::string> log_;                                   // guarded by lock_
    std::map<std::string, std::deque<Canned>> next_;                 // guarded by lock_; by path
    std::set<std::string> heldPaths_;                                // guarded by lock_; waits on released_
    Json::Value users_;                                              // guarded by lock_; array of user objects
    std::map<std::string, std::string> accessTokens_;                // guarded by lock_; token -> user name
    std::map<std::string, std::string> refreshTokens_;               // guarded by lock_; token -> user name
    std::set<std::string> issuedAccessTokens_;                       // guarded by lock_
    std::optional<std::pair<std::string, std::string>> nextTokens_;  // guarded by lock_
    std::optional<std::string> loginTime_;                           // guarded by lock_; "" = the current time
    std::map<std::string, std::string> files_;                       // guarded by lock_; name -> bytes
    Json::Value library_;                                            // guarded by lock_; the seeded collections
    unsigned long long tokenCounter_ = 0;                            // guarded by lock_
    bool signUpdateLinks_ = false;                                   // guarded by lock_
    unsigned long long updateLinkCounter_ = 0;                       // guarded by lock_
    // guarded by lock_; e-mail address -> the code mailed and the key of that request
    std::map<std::string, std::pair<std::string, std::string>> verificationCodes_;
    std::string mailedCode_;  // guarded by lock_; empty: a random code each time
    struct Delay {
        std::chrono::milliseconds shortest, longest;
    };
    std::map<std::pair<std::string, int>, Delay> delays_;                        // guarded by lock_
    std::map<std::pair<std::string, int>, std::deque<AnswerFault>> pageFaults_;  // guarded by lock_
};
