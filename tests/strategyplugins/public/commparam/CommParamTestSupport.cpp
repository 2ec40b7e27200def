/*
 * Attaches a host to the openapi library that answers scheme parameter requests from one scripted
 * document. The callbacks get no context, so the script, the call count and the last handle live
 * in one static state. Constructing another host object resets that state, even for one still
 * alive.
 */
#include "CommParamTestSupport.h"

#include <cstddef>
#include <utility>

#include "openapi/OpenApiHost.h"

namespace commparamtest {
namespace {

struct HostState {
  ScriptedDocument document;
  int calls = 0;
  int last_handle = 0;
};

HostState& State() {
  static HostState state;
  return state;
}

// The text handed out points into the static state, so it is valid only until SetDocument or a new
// host object replaces the document.
int AnswerDocument(void*, int handle, const char** document, std::size_t* length) {
  HostState& state = State();
  ++state.calls;
  state.last_handle = handle;
  *document = state.document.null_text ? nullptr : state.document.text.c_str();
  *length = state.document.null_text ? 0 : state.document.text.size();
  return state.document.result;
}

int IgnoreEntry(void*, int, char, const char*, const char*) { return 0; }

}  // namespace

SchemaParameterHost::SchemaParameterHost(ScriptedDocument document) {
  State() = HostState();
  State().document = std::move(document);
  PvHostCallbacks callbacks{};
  callbacks.schemaParameter = AnswerDocument;
  callbacks.writeEventLog = IgnoreEntry;
  attached_ = PvHostAttach(&callbacks) == 0;
}

SchemaParameterHost::~SchemaParameterHost() {
  if (attached_) PvHostDetach();
}

void SchemaParameterHost::SetDocument(ScriptedDocument document) {
  State().document = std::move(document);
}

int SchemaParameterHost::calls() const { return State().calls; }
int SchemaParameterHost::last_handle() const { return State().last_handle; }

}  // namespace commparamtest
