/*
 * Serves a login form, turns a posted name and password into a new access token, and answers
 * queries about an account. Login hands the plain token to the client and gives the store only its
 * SHA-256, and Bearer hashes what a request carries to find the account again, so both sides have
 * to hash alike. Me needs such a token; Picture asks for none, only for the id of an existing
 * account.
 */
#include "server/social/SocialEndpoints.h"

#include <openssl/evp.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "server/ServerSettings.h"
#include "server/catalog/Picture.h"
#include "server/game/FormReader.h"
#include "server/http/Router.h"
#include "server/util/Crypto.h"

namespace server {
namespace {

using nlohmann::ordered_json;

const char* kLoginPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Tellimoor login</title></head>
<body style="font-family:sans-serif;max-width:24em;margin:3em auto">
<h1>Log in to Tellimoor</h1>
<form method="post" action="/social/login">
<p><label>Name<br><input name="name" maxlength="64" required></label></p>
<p><label>Password<br><input name="password" type="password" minlength="6" maxlength="128" required></label></p>
<p><button>Log in</button></p>
</form>
<p>A new name makes a new account; a known name needs its password.</p>
</body></html>
)";

// Stretches the password with 20000 rounds of PBKDF2 and returns the SHA-256 of the 32 derived
// bytes in hex. Stored hashes depend on the rounds, the output size and the final hash: change one
// of them and existing accounts can no longer log in.
std::string PasswordHash(const std::string& password, const std::string& salt) {
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 20000,
                    EVP_sha256(), sizeof out, out);
  return Sha256Hex(std::string(reinterpret_cast<const char*>(out), sizeof out));
}

// Goes through the input once, so the ampersands it writes are not escaped again: "a&b" becomes
// "a&amp;b". Single quotes pass unchanged, so the result belongs in element text or double-quoted
// attributes.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

void SocialEndpoints::Register(Router& router) {
  router.Add("GET", "/social/login", [](const HttpRequest&) {
    return HttpReply{200, "text/html; charset=utf-8", kLoginPage};
  });
  router.Add("POST", "/social/login", [this](const HttpRequest& r) { return Login(r); });
  router.Add("GET", "/social/me", [this](const HttpRequest& r) { return Me(r); });
  // The router prefers exact paths, so GETs of "/social/login" and "/social/me" do not end up
  // here; other GETs below "/social/" do, and Picture has to refuse those that are no picture
  // path.
  router.AddPrefix("GET", "/social/", [this](const HttpRequest& r) { return Picture(r); });
}

HttpReply SocialEndpoints::Login(const HttpRequest& r) {
  std::string error;
  auto fields = FormFields::Parse(r.body, error, 8);
  if (!fields) return HttpReply::Error(400, error);
  FormReader form(*fields);
  auto name = form.Text("name", 64);
  auto password = form.Text("password", 128);
  if (!form.Ok()) return HttpReply::Error(400, form.Error());
  if (password->size() < 6) return HttpReply::Error(400, "the password needs at least 6 characters");
  // Bearer turns away tokens that are not 64 characters long, so the length made here and the
  // check there must change together.
  std::string token = RandomHex(32);
  std::optional<SocialAccount> account = store_.AccountByLogin(*name);
  if (account) {
    if (!ConstantTimeEqual(PasswordHash(*password, account->passwordSalt), account->passwordHash))
      return HttpReply::Error(403, "wrong password");
    store_.SetToken(account->id, Sha256Hex(token));
  } else {
    // The id stays 0 until the store hands out the real one, and the password hash starts empty
    // because it needs the salt made in this same line.
    SocialAccount fresh{0, *name, *name, RandomHex(16), ""};
    fresh.passwordHash = PasswordHash(*password, fresh.passwordSalt);
    auto id = store_.CreateAccount(fresh, Sha256Hex(token));
    // Two first logins under one name can both find no account above; the one that comes second in
    // the store gets no id and ends here.
    if (!id) return HttpReply::Error(409, "that name was just taken; log in again");
    fresh.id = *id;
    account = fresh;
  }
  const std::string* format = fields->Find("format");
  if (format && *format == "json")
    return HttpReply::Json(ordered_json{
        {"id", std::to_string(account->id)}, {"first_name", account->firstName}, {"access_token", token}}
                               .dump());
  // The first name is text the visitor typed, so it alone goes through HtmlEscape; the id is
  // digits and the token comes from RandomHex.
  return {200, "text/html; charset=utf-8",
          "<!doctype html><html><head><meta charset=\"utf-8\"><title>Logged in</title></head><body>"
          "<p>Logged in as " +
              HtmlEscape(account->firstName) + ", user id " + std::to_string(account->id) +
              ".</p><p>Access token: <code>" + token + "</code></p></body></html>\n"};
}

// The Authorization header comes first, and the query's "access_token" counts only when the header
// yields no token. A header token of the wrong length is therefore refused even if the query holds
// a good one.
std::optional<SocialAccount> SocialEndpoints::Bearer(const HttpRequest& r) {
  std::string token;
  if (r.authorization.rfind("Bearer ", 0) == 0) token = r.authorization.substr(7);
  std::string error;
  if (token.empty())
    if (auto query = FormFields::Parse(r.query, error, 16))
      if (const std::string* t = query->Find("access_token")) token = *t;
  if (token.size() != 64) return std::nullopt;
  return store_.AccountByToken(Sha256Hex(token));
}

HttpReply SocialEndpoints::Me(const HttpRequest& r) {
  auto account = Bearer(r);
  if (!account) return HttpReply::Error(401, "a valid access token is needed");
  std::string id = std::to_string(account->id);
  // For account 7 the address holds "/social/7/picture", which the prefix route brings back to
  // Picture; the 128 by 128 stated here has to match the size drawn there.
  ordered_json picture = {
      {"data",
       {{"height", 128},
        {"width", 128},
        {"url", settings_.publicUrl + "/social/" + id + "/picture?g&width=128&height=128"}}}};
  return HttpReply::Json(
      ordered_json{{"id", id}, {"first_name", account->firstName}, {"picture", picture}}.dump());
}

HttpReply SocialEndpoints::Picture(const HttpRequest& r) {
  // The prefix route guarantees the 8 characters of "/social/". From "/social/42/picture" this
  // leaves "42/picture", with the slash at 2, so the id is read from "42".
  std::string_view rest = std::string_view(r.path).substr(8);
  auto slash = rest.find('/');
  std::int64_t id = 0;
  if (slash != std::string_view::npos && rest.substr(slash) == "/picture") {
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + slash, id);
    // The number must fill the whole segment: "12x" stops before the slash, an empty or
    // overflowing one sets ec, and "-5" parses but fails the test for a positive id.
    if (ec == std::errc() && end == rest.data() + slash && id > 0 && store_.Account(id))
      return {200, "image/png", Picture::Png(128, 128, static_cast<std::uint32_t>(id * 7919))};
  }
  return HttpReply::Error(404, "no such account picture");
}

}  // namespace server
