#pragma once
// Local servers for the web tests: an HTTPS server (Python, with a certificate made by
// openssl for this run) and an FTPS server (vsftpd). Each is started on 127.0.0.1 with a
// free port and stopped by its process id when the object goes.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace tavo::test {

// Runs a program with an argument list; false when it could not start or did not end with 0.
bool RunProgram(const std::vector<std::string>& argv, int timeoutSeconds = 30);

class tHttpsTestServer {
 public:
  // delaySeconds: the pause between the pieces of /slow/ answers. dripSeconds above 0:
  // every file is sent as a site that drips would, its head at once and then one byte
  // every dripSeconds (for at most 30 s).
  explicit tHttpsTestServer(double delaySeconds = 0.02, double dripSeconds = 0);
  ~tHttpsTestServer();
  tHttpsTestServer(const tHttpsTestServer&) = delete;
  tHttpsTestServer& operator=(const tHttpsTestServer&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  int Port() const { return port_; }
  // "127.0.0.1:port"
  std::string Host() const;
  // The certificate to trust (PEM).
  std::string CaBundle() const { return (dir_.Path() / "cert.pem").string(); }
  // The folder that the server serves.
  std::filesystem::path Root() const { return dir_.Path() / "root"; }
  // Writes a file below the served folder (folders are made).
  void Put(const std::string& relativePath, const std::string& bytes) const;
  // The requests so far, "METHOD /path?query" each.
  std::vector<std::string> Requests() const;
  // Requests whose path (before "?") is the given one.
  int CountRequests(const std::string& path) const;
  void ClearRequests() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// vsftpd on loopback serving Root() writable to the anonymous login ("anonymous" with any
// password); with tls, TLS is required for the login and the data.
class tFtpsTestServer {
 public:
  explicit tFtpsTestServer(bool tls = true);
  ~tFtpsTestServer();
  tFtpsTestServer(const tFtpsTestServer&) = delete;
  tFtpsTestServer& operator=(const tFtpsTestServer&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  std::string Host() const;
  std::string CaBundle() const { return (dir_.Path() / "cert.pem").string(); }
  std::filesystem::path Root() const { return dir_.Path() / "root"; }
  // Why the server did not start (empty when it runs).
  const std::string& Problem() const { return problem_; }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string problem_;
};

// Makes a self-signed certificate for 127.0.0.1 in folder (cert.pem, key.pem).
bool MakeTestCertificate(const std::filesystem::path& folder);

// "127.0.0.1:PORT" of a loopback port that nothing listens on (bound, then let go): a host
// that takes no connection.
std::string UnreachableLoopbackHost();

}  // namespace tavo::test
