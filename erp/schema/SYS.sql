-- SYS: the database's own accounts, roles and grants.
-- Passwords are kept only as salted PBKDF2-SHA256 hashes ("PBKDF2-SHA256$<iterations>$<salt>$<hash>",
-- salt and hash in base64). No session may read this schema, with or without a role.

CREATE TABLE SYS.DBA_USERS (
  USERNAME        VARCHAR2(128) NOT NULL PRIMARY KEY,
  PASSWORD_HASH   VARCHAR2(200) NOT NULL,
  ACCOUNT_STATUS  VARCHAR2(32)  DEFAULT 'OPEN' NOT NULL,   -- OPEN or LOCKED
  CREATED         DATE          NOT NULL
);

CREATE TABLE SYS.DBA_ROLES (
  ROLE            VARCHAR2(128) NOT NULL PRIMARY KEY,
  PASSWORD_HASH   VARCHAR2(200)                            -- NULL: the role needs no password
);

-- Roles granted to accounts.
CREATE TABLE SYS.DBA_ROLE_PRIVS (
  GRANTEE         VARCHAR2(128) NOT NULL,
  GRANTED_ROLE    VARCHAR2(128) NOT NULL REFERENCES DBA_ROLES (ROLE),
  PRIMARY KEY (GRANTEE, GRANTED_ROLE)
);

-- Object privileges (SELECT, INSERT, UPDATE, DELETE) granted to accounts or roles.
CREATE TABLE SYS.DBA_TAB_PRIVS (
  GRANTEE         VARCHAR2(128) NOT NULL,
  OWNER           VARCHAR2(128) NOT NULL,
  TABLE_NAME      VARCHAR2(128) NOT NULL,
  PRIVILEGE       VARCHAR2(40)  NOT NULL,
  PRIMARY KEY (GRANTEE, OWNER, TABLE_NAME, PRIVILEGE)
);
