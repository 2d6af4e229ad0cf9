/*
 * Keeps no state and hands nxe nothing that identifies the object, so any two CNestEngineApi
 * objects in the process act on the same engine: what one initialises, another can run, query,
 * stop or free.
 */
#include "nesting/CNestEngineApi.h"

int CNestEngineApi::Init(nx_strip_with_hole* sheet, int firstGroupCount, std::vector<nx_part*>* parts, double gap) {
    return nx_init(sheet, firstGroupCount, parts, gap);
}

bool CNestEngineApi::Run(double searchTime, double totalTime, unsigned threads) {
    return nx_run(searchTime, totalTime, threads);
}

bool CNestEngineApi::Query(nx_result* result, bool finalize) {
    return nx_query(result, finalize);
}

void CNestEngineApi::Stop() {
    nx_stop();
}

bool CNestEngineApi::IsClosed() {
    return nx_closed();
}

void CNestEngineApi::Free() {
    nx_free();
}

int CNestEngineApi::Error() {
    return nx_error();
}

void CNestEngineApi::SetLog(nx_line_sink sink, void* context) {
    nx_set_log(sink, context);
}
