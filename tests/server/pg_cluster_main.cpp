// qv_pg_cluster: starts or stops a private PostgreSQL cluster for a test run
// or a bench.
//   qv_pg_cluster start FILE [SETTING...]  starts one; FILE gets its folder,
//                                          stdout its connection words
//   qv_pg_cluster stop FOLDER               stops it and removes the folder
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pg_cluster.h"

int main(int argc, char** argv) {
  const std::string verb = argc > 2 ? argv[1] : "";
  if (verb == "start") {
    // A cluster an interrupted run left behind (its cleanup never ran) is
    // stopped first, so runs after it do not pile clusters up.
    {
      std::string old;
      std::getline(std::ifstream(argv[2]), old);
      if (!old.empty() && std::ifstream(old + "/data/PG_VERSION")) TPgCluster::Attach(old);
    }
    if (TPgCluster::Binaries().empty()) {
      // The tests that need it say so and skip.
      std::ofstream(argv[2]) << "";
      std::printf("qv_pg_cluster: PostgreSQL is not installed; nothing started\n");
      return 0;
    }
    std::vector<std::string> settings(argv + 3, argv + argc);
    TPgCluster cluster(settings, false);
    if (!cluster.Running()) {
      std::fprintf(stderr, "qv_pg_cluster: %s\n", cluster.Error().c_str());
      return 1;
    }
    std::ofstream(argv[2]) << cluster.Folder() << "\n";
    std::printf("%s\n", cluster.ConnInfo().c_str());
    cluster.Detach();
    return 0;
  }
  if (verb == "stop") {
    std::string folder = argv[2];
    // Either the folder itself or the file "start" wrote it into.
    if (std::ifstream in(folder + "/data/PG_VERSION"); !in) {
      std::ifstream file(folder);
      std::getline(file, folder);
    }
    if (folder.empty()) return 0;
    TPgCluster cluster = TPgCluster::Attach(folder);
    return 0;  // ending `cluster` stops the server and removes the folder
  }
  std::fprintf(stderr, "usage: qv_pg_cluster start FILE [NAME=VALUE...] | stop FOLDER-OR-FILE\n");
  return 2;
}
