# Running cvcom for the modules: the command line without secrets, the
# secrets in the child's environment, and the one JSON object cvcom prints
# with --json parsed into (exit status, object).
#
# cvcom's JSON output and exit status are the whole contract; the schema
# files beside cvcom's sources describe the objects read here.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# Exit statuses of cvcom (its manual, "Exit status").
EXIT_OK = 0
EXIT_REFUSED = 1
EXIT_AUTHENTICATION = 2
EXIT_NO_ANSWER = 3
EXIT_USAGE = 64

MASK = "********"

COMMON_ARGS = dict(
    cvcom=dict(type="str", default="cvcom"),
    user=dict(type="str", default="admin"),
    password=dict(type="str", no_log=True),
    default_login=dict(type="bool", default=False),
    factory_password=dict(type="str", no_log=True),
    master_password=dict(type="str", no_log=True),
    timeout=dict(type="int"),
    retries=dict(type="int"),
)

# The secrets of a settings document, by section and key ("groups" keys as
# "group.field"). cvcom masks them in what it shows; the modules also keep
# them out of Ansible's output when a document brings them in.
DOC_SECRETS = (
    ("groups", "wan.pppPassword"),
    ("groups", "harborline.domainToken"),
    ("params", "WAN2PW"),
    ("params", "WAN2WIFIKEY"),
    ("params", "WAN2MobilePIN"),
    ("params", "HLWebProxyPassword"),
)


def common_args(**extra):
    spec = dict(COMMON_ARGS)
    spec.update(extra)
    return spec


class CvcomResult(object):
    """One run of cvcom: exit status, the JSON object (None if there was
    none), and stderr for the record."""

    def __init__(self, argv, rc, doc, stderr):
        self.argv = argv
        self.rc = rc
        self.doc = doc
        self.stderr = stderr

    @property
    def ok(self):
        # export prints the settings document itself, without "ok".
        return self.rc == EXIT_OK and isinstance(self.doc, dict) and self.doc.get("ok", True) is True

    def failure(self):
        """The failure in one line, as cvcom named it."""
        d = self.doc if isinstance(self.doc, dict) else {}
        if "step" in d:
            return "%s: %s (%s)" % (d.get("step"), d.get("name"), d.get("hint"))
        if "error" in d:
            return d["error"]
        last = [line for line in (self.stderr or "").splitlines() if line.strip()]
        return last[-1] if last else "cvcom exited with status %d" % self.rc


class Cvcom(object):
    """cvcom as the module's parameters configure it."""

    def __init__(self, module):
        self.module = module
        p = module.params
        path = p["cvcom"]
        if "/" not in path:
            path = module.get_bin_path(path, required=True)
        self.path = path

    def argv(self, *args):
        p = self.module.params
        argv = [self.path, "--json", "--user", p["user"]]
        if p["default_login"]:
            argv.append("--default-login")
        # Passed only when set, so that a cvcom without them still serves.
        if p["timeout"] is not None:
            argv += ["--timeout", str(p["timeout"])]
        if p["retries"] is not None:
            argv += ["--retries", str(p["retries"])]
        return argv + list(args)

    def environment(self, password=None, new_password=None):
        p = self.module.params
        env = {}
        pw = p["password"] if password is None else password
        for name, value in (("CVCOM_PASSWORD", pw),
                            ("CVCOM_NEW_PASSWORD", new_password),
                            ("CVCOM_FACTORY_PASSWORD", p["factory_password"]),
                            ("CVCOM_MASTER_PASSWORD", p["master_password"])):
            if value is not None:
                env[name] = value
        return env

    def run(self, *args, **kw):
        """Runs cvcom --json ARGS; kw: password, new_password override the
        module's password; a password is never part of argv."""
        argv = self.argv(*args)
        env = self.environment(kw.get("password"), kw.get("new_password"))
        rc, out, err = self.module.run_command(argv, environ_update=env)
        # One JSON object on stdout, on one line or (export) indented.
        try:
            doc = json.loads(out) if (out or "").strip() else None
        except ValueError:
            doc = None
        if doc is None and rc == EXIT_OK:
            self.module.fail_json(msg="cvcom printed no JSON object", cmd=argv, rc=rc,
                                  stdout=out, stderr=err)
        return CvcomResult(argv, rc, doc, err)


def doc_secrets(doc):
    """The secret values a settings document holds."""
    values = []
    for section, key in DOC_SECRETS:
        d = doc.get(section) if isinstance(doc, dict) else None
        if not isinstance(d, dict):
            continue
        if section == "groups":
            group, field = key.split(".", 1)
            d = d.get(group)
            if not isinstance(d, dict):
                continue
            key = field
        v = d.get(key)
        if isinstance(v, str) and v:
            values.append(v)
    return values


def hide_secrets(module, doc):
    """Keeps a document's secrets out of anything the module returns."""
    for v in doc_secrets(doc):
        module.no_log_values.add(v)
