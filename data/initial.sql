-- The rows of a new installation: the administrator with the empty password,
-- his options and the installation's settings.
INSERT INTO USERS (cUserName, cName, cPassword, Email, MSN, PhotoFile, IsEnable, IsAdmin, cRemark)
VALUES ('admin', 'Administrator', 'd41d8cd98f00b204e9800998ecf8427e', '', '', '', '1', '1', '');

INSERT INTO OPTIONS (cUserName, cLanuage) VALUES ('admin', '');

INSERT INTO SYSOPTION (cCurrentVersion, cSynURL, cSynUserName, cSynPwd, LastSynTime, SynTimeOut,
                       EnableAccessNetwork)
VALUES ('2.2', '', '', '', '', 1, '1');
