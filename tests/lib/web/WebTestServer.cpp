/*
 * Starts and stops helper processes for the web tests. Spawn launches a program with stdout and
 * stderr going to one file and stdin from /dev/null. WaitFor polls it and kills it on timeout, and
 * Stop sends SIGTERM and then leaves the SIGKILL to WaitFor. The HTTPS server learns its port from
 * a file that the Python script writes. The FTPS server writes a vsftpd config for a port from
 * FreePort and polls it with CanConnect, trying up to 5 ports. Each object's TempDir holds its
 * certificate, logs and served root, and Running() needs both a pid and a port.
 */
#include "WebTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tavo::test {

namespace {

// Returns the child's pid, or -1 when posix_spawnp reports an error.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& outputFile) {
  std::vector<char*> args;
  // posix_spawnp takes non-const pointers; the strings in argv outlive the call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // An empty outputFile discards the child's output.
  const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The order matters: fd 1 is opened on the file first, so dup2 makes stderr share that same
  // file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // posix_spawnp searches PATH, so bare names like "openssl" and "python3" work; environ passes
  // the test's environment on.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for the process to end; kills it after the timeout. True when it ended with 0.
bool WaitFor(pid_t pid, int timeoutSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  while (true) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A process ended by a signal counts as failure.
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0) return false;
    if (std::chrono::steady_clock::now() > until) {
      // Reaping after the kill leaves no zombie behind.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Ends a server by its process id (SIGKILL when SIGTERM is not enough within 5 s).
void Stop(pid_t& pid) {
  // Setting pid to -1 afterwards makes a second Stop, such as the destructor after a failed start,
  // do nothing.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  WaitFor(pid, 5);
  pid = -1;
}

// Binding to port 0 lets the kernel pick a free loopback port; after close another process may
// take it before vsftpd binds, and the FTPS constructor retries for that case. Returns 0 on
// failure.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

bool CanConnect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace

bool RunProgram(const std::vector<std::string>& argv, int timeoutSeconds) {
  const pid_t pid = Spawn(argv, "");
  return pid > 0 && WaitFor(pid, timeoutSeconds);
}

// Makes an EC P-256 key without a passphrase and a cert valid for 2 days; the IP subjectAltName
// lets clients that check the address accept 127.0.0.1.
bool MakeTestCertificate(const std::filesystem::path& folder) {
  return RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                     "-keyout", (folder / "key.pem").string(), "-out", (folder / "cert.pem").string(), "-days", "2",
                     "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
}

// --- HTTPS ---

tHttpsTestServer::tHttpsTestServer(double delaySeconds, double dripSeconds) {
  std::filesystem::create_directories(Root());
  // On failure pid_ stays -1 and port_ 0, so Running() is false.
  if (!MakeTestCertificate(dir_.Path())) return;
  const std::string portFile = dir_.File("port");
  std::ostringstream delay, drip;
  delay << delaySeconds;
  drip << dripSeconds;
  // The self-signed certificate is both the server's certificate and the bundle that clients
  // trust.
  pid_ = Spawn({"python3", TAVO_WEB_SERVER_SCRIPT, "--root", Root().string(), "--cert", CaBundle(), "--key",
                dir_.File("key.pem"), "--log", dir_.File("requests.log"), "--port-file", portFile, "--delay",
                delay.str(), "--drip", drip.str()},
               dir_.File("server.out"));
  if (pid_ <= 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(portFile);
    int port = 0;
    // The file may not exist yet or may be partly written; the loop retries until a positive
    // number reads.
    if (in >> port && port > 0) {
      port_ = port;
      return;
    }
    // A child that already exited has been reaped here, and pid_ is cleared so Stop does not
    // signal it.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Stop(pid_);
}

tHttpsTestServer::~tHttpsTestServer() { Stop(pid_); }

std::string tHttpsTestServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

void tHttpsTestServer::Put(const std::string& relativePath, const std::string& bytes) const {
  const auto path = Root() / relativePath;
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, bytes);
}

std::vector<std::string> tHttpsTestServer::Requests() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_.Path() / "requests.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Takes the text after the first blank and drops any query, e.g. "GET /a/b.bin?x=1" counts for
// "/a/b.bin"; a line without a blank is compared whole.
int tHttpsTestServer::CountRequests(const std::string& path) const {
  int n = 0;
  for (const auto& line : Requests()) {
    const size_t blank = line.find(' ');
    std::string p = blank == std::string::npos ? line : line.substr(blank + 1);
    p = p.substr(0, p.find('?'));
    if (p == path) ++n;
  }
  return n;
}

void tHttpsTestServer::ClearRequests() const {
  std::error_code ec;
  // The error_code form makes removing a log that does not exist a no-op rather than a throw.
  std::filesystem::remove(dir_.Path() / "requests.log", ec);
}

// --- FTPS ---

tFtpsTestServer::tFtpsTestServer(bool tls) {
  std::filesystem::create_directories(Root());
  // This empty folder is the one named as secure_chroot_dir in the config.
  std::filesystem::create_directories(dir_.Path() / "empty");
  const char* daemon = "/usr/sbin/vsftpd";
  if (access(daemon, X_OK) != 0) {
    problem_ = "vsftpd is not installed";
    return;
  }
  if (!MakeTestCertificate(dir_.Path())) {
    problem_ = "openssl failed";
    return;
  }
  // Stops as soon as a port answers; each attempt rewrites the config with a new port.
  for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
    const int port = FreePort();
    const std::string conf = dir_.File("vsftpd.conf");
    std::ofstream out(conf);
    out << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port
        << "\nbackground=NO\nrun_as_launching_user=YES\n"
           "anonymous_enable=YES\nno_anon_password=YES\nanon_root="
        << Root().string()
        << "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
           "anon_other_write_enable=YES\nanon_umask=022\nlocal_enable=NO\n"
        << (tls ? "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\nforce_anon_data_ssl=YES\n"
                : "ssl_enable=NO\n")
        << "rsa_cert_file="
        << CaBundle() << "\nrsa_private_key_file=" << dir_.File("key.pem")
        << "\nrequire_ssl_reuse=NO\npasv_enable=YES\npasv_address=127.0.0.1\nseccomp_sandbox=NO\n"
           "secure_chroot_dir="
        << (dir_.Path() / "empty").string() << "\nxferlog_enable=NO\ndirmessage_enable=NO\n";
    // Closing flushes the config before vsftpd reads it.
    out.close();
    // background=NO keeps vsftpd in the foreground, so pid_ is the daemon itself and Stop can end
    // it.
    pid_ = Spawn({daemon, conf}, dir_.File("vsftpd.out"));
    if (pid_ <= 0) {
      problem_ = "vsftpd did not start";
      return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      if (CanConnect(port)) {
        port_ = port;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stops a daemon that never answered before the next attempt; when the loop ends port_ is only
    // nonzero if a connect succeeded.
    if (port_ == 0) Stop(pid_);
  }
  // vsftpd's own output is appended to Problem() so the test can report why it failed.
  if (port_ == 0) problem_ = "vsftpd did not listen: " + ReadFileBytes(dir_.Path() / "vsftpd.out");
}

tFtpsTestServer::~tFtpsTestServer() { Stop(pid_); }

std::string tFtpsTestServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

// Returns an empty string when the socket cannot be made or bound.
std::string UnreachableLoopbackHost() {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return {};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool bound = bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(listener);  // nothing listens there now
  return bound ? "127.0.0.1:" + std::to_string(ntohs(address.sin_port)) : std::string();
}

}  // namespace tavo::test
