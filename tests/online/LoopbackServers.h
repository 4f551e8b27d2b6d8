#pragma once
#include <memory>
#include <string>

#include "tests/engine/platform/LoopbackHttpServer.h"
#include "tests/server/TestClient.h"

// A loopback server in front of the real one: it records every request exactly as the game sent it
// (the fields of each form, in order) and hands it on unchanged.
inline testsupport::LoopbackHttpServer::Handler ForwardTo(unsigned short port) {
  return [port](const testsupport::ReceivedRequest& r) {
    TestClient client(port);
    auto type = r.headers.find("content-type");
    std::vector<std::pair<std::string, std::string>> headers;
    if (type != r.headers.end()) headers.emplace_back("Content-Type", type->second);
    TestReply reply = client.Send(r.method, r.target, r.body, headers);
    return std::optional<testsupport::Reply>(
        testsupport::Reply{static_cast<int>(reply.status), reply.contentType, reply.body});
  };
}

// The path of a request target, without its query.
inline std::string PathOf(const std::string& target) {
  return target.substr(0, target.find('?'));
}
