/*
 * Routes HTTP requests either to the class API or to the site's files. The constructor registers
 * the handlers; Bind must then succeed before Listen, which blocks its thread until Stop is called
 * from another. An API request is copied into an ApiRequest and its answer copied back, while a
 * file request goes through SiteFiles::Find and the cache to ServeFile, which picks the coding and
 * answers 304 when the browser's copy is current. WarmSite fills the same cache that the requests
 * read.
 */
#include "ClassServer.h"

#include <httplib.h>

#include <algorithm>

namespace {

// 'wasm-unsafe-eval' lets the page compile WebAssembly without also permitting JavaScript's eval.
constexpr const char* Policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-ancestors 'none'; form-action 'self'";

void Secure(httplib::Response& res) {
    res.set_header("Content-Security-Policy", Policy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
}

ApiRequest ToApi(const httplib::Request& req) {
    ApiRequest request{req.method, req.path, req.get_header_value("Authorization"), req.body,
                       req.remote_addr};
    for (const auto& [name, value] : req.params) {
        request.query.emplace(name, value); // a name given twice: its first value
    }
    return request;
}

// A site file in the coding the request allows. The names carry no hash of their content, so
// every file is revalidated (no-cache) against its ETag. The body goes out through a provider
// of known length, which httplib sends as it is rather than compressing it again.
void ServeFile(const httplib::Request& req, httplib::Response& res,
               const std::shared_ptr<const SiteFile>& file) {
    // A reference into *file, valid only as long as something holds the file.
    const SiteFile::Variant& variant =
        file->For(PreferredCoding(req.get_header_value("Accept-Encoding")));
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", variant.etag);
    // Set before the 304 return as well, so that a shared cache keeps the codings of one address
    // apart. A file with no compressed variant is the same for every request and needs no Vary.
    if (file->compressed) {
        res.set_header("Vary", "Accept-Encoding");
    }
    // The tag of any variant counts, so a browser holding the gzip copy gets its 304 even if
    // brotli would be chosen now.
    if (file->Matches(req.get_header_value("If-None-Match"))) {
        res.status = 304;
        return;
    }
    if (!variant.encoding.empty()) {
        res.set_header("Content-Encoding", variant.encoding);
    }
    if (variant.body.empty()) {
        res.set_content("", file->contentType);
        return;
    }
    // The lambda's copy of `file` keeps the variant's bytes alive until the last one is sent, even
    // if the cache replaces its entry for a changed file meanwhile.
    res.set_content_provider(
        variant.body.size(), file->contentType,
        [file, &variant](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            sink.write(variant.body.data() + offset,
                       std::min(length, variant.body.size() - offset));
            return true;
        });
}

} // namespace

ClassServer::ClassServer(ClassApi& api, const SiteFiles& site)
    : api_(api), site_(site), http_(std::make_unique<httplib::Server>()) {
    // httplib itself refuses a longer body, before the API sees the request; the error handler
    // below then supplies the text.
    http_->set_payload_max_length(MaxBodyBytes);
    const auto api_call = [this](const httplib::Request& req, httplib::Response& res) {
        const ApiResponse answer = api_.Handle(ToApi(req));
        res.status = answer.status;
        res.set_content(answer.body, answer.contentType);
        res.set_header("Cache-Control", "no-store");
        Secure(res);
    };
    // Registered ahead of the site's pattern, which matches these paths too: httplib takes the
    // first pattern that fits, so a GET under /api/ would otherwise be looked up as a file.
    for (const char* pattern : {R"(/api/.*)"}) {
        http_->Get(pattern, api_call);
        http_->Post(pattern, api_call);
        http_->Delete(pattern, api_call);
    }
    http_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        Secure(res);
        const auto file = site_.Find(req.path);
        if (!file) {
            res.status = 404;
            res.set_content(R"({"error":"no such file"})", "application/json");
            return;
        }
        ServeFile(req, res, cache_.Load(*file));
    });
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
            res.status = 500;
            res.set_content(R"({"error":"the server could not answer"})", "application/json");
        });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this for every error status, so a body already set by the API, the 404
        // above or the exception handler must be left alone.
        if (res.body.empty()) {
            res.set_content(R"({"error":"the request was refused (HTTP )" +
                                std::to_string(res.status) + ")\"}",
                            "application/json");
        }
    });
}

ClassServer::~ClassServer() = default;

int ClassServer::Bind(const std::string& host, int port) {
    // With port 0 the system chooses, and only this call reports which port it chose.
    if (port == 0) {
        return http_->bind_to_any_port(host);
    }
    return http_->bind_to_port(host, port) ? port : -1;
}

void ClassServer::WarmSite() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator it(site_.Folder(), error), end; !error && it != end;
         it.increment(error)) {
        // Builds the path a request would carry: a/b.js inside the folder becomes /a/b.js, the
        // form Find is given for requests.
        std::string name(1, '/');
        name += fs::relative(it->path(), site_.Folder(), error).string();
        // Find keeps out what a request could not have (hidden files, links out of the site).
        if (const auto file = site_.Find(name); file && !error) {
            try {
                // The result is dropped, since the cache keeps it; a file that fails does not end
                // the walk.
                cache_.Load(*file);
            } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): its request says
            }
        }
    }
}

void ClassServer::Listen() {
    http_->listen_after_bind();
}

void ClassServer::Stop() {
    http_->stop();
}
